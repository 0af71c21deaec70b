#pragma once

#include <QList>
#include <QPoint>
#include <QPointer>

#include "widgets/ov_popup/ov_popup_item.h"

class BookLogic;
class QWidget;

// The menu of a catalogue's free area: "新建相关" on the related-note tab, "新建章节" and "新建分卷" on the
// catalogue tab.
class CatalogContextMenu final
{
public:
    static void show(const QWidget *context, QPoint globalPos, QPointer<BookLogic> bookLogic, bool isRelateTab);
    static QList<OvPopupItem> items(QPointer<BookLogic> bookLogic, bool isRelateTab);

private:
    CatalogContextMenu() = delete;
};
