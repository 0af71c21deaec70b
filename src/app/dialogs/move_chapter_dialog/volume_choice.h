#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include "core/utils/observable.h"
#include "dialogs/move_chapter_dialog/drop_down_item.h"

// The volume dropdown of the chapter dialogs: "未分卷" and then the book's volumes, with the selected entry.
// GUI thread.
class VolumeChoice final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VolumeChoice)

public:
    explicit VolumeChoice(QObject *parent = nullptr);

    // Notifies when the entries are read.
    ObservableList<DropDownItem> &items() { return m_items; }
    Observable<DropDownItem> &selectItem() { return m_selectItem; }
    QString selectedId() const { return m_selectItem.value().id; }

    // Reads the book's live volumes after "未分卷" and selects the entry of preselectId, else "未分卷".
    QCoro::Task<> load(QString bookId, QString preselectId);
    void select(qsizetype index);

private:
    ObservableList<DropDownItem> m_items;
    Observable<DropDownItem> m_selectItem{DropDownItem::noVolume()};
};
