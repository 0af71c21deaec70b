#pragma once

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include "core/database/volume/volume.h"
#include "widgets/ov_popup/ov_popup_item.h"

class BookLogic;
class QWidget;

// The menu of a volume row.
class VolumeContextMenu final
{
public:
    static void show(const QWidget *context, QPoint globalPos, QPointer<BookLogic> bookLogic, const Volume &volume);
    static QList<OvPopupItem> items(QPointer<BookLogic> bookLogic, const Volume &volume);

    // The export text of a volume: each live chapter in catalogue order as its name, two line feeds, its text and
    // two line feeds; no line for the volume itself, nothing for a volume without chapters.
    static QCoro::Task<QString> _generateVolumeText(Volume volume);

private:
    VolumeContextMenu() = delete;
};
