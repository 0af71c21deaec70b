/*
 * Holds the entries of a volume dropdown and the selected one, starting with "未分卷" alone until
 * load has read the book's volumes.
 */
#include "dialogs/move_chapter_dialog/volume_choice.h"

#include <QPointer>

#include "core/helper/volume_helper.h"

VolumeChoice::VolumeChoice(QObject *parent)
    : QObject(parent)
{
    m_items.assign({DropDownItem::noVolume()});
}

QCoro::Task<> VolumeChoice::load(QString bookId, QString preselectId)
{
    QPointer<VolumeChoice> self(this);
    const QList<Volume> volumes = co_await VolumeHelper::queryListByBookId(bookId);
    if (!self)
        co_return;
    QList<DropDownItem> items{DropDownItem::noVolume()};
    for (const Volume &volume : volumes)
        items << DropDownItem{volume.id, volume.name};
    // Stays selected when preselectId matches no volume that was read.
    DropDownItem selected = items.first();
    for (const DropDownItem &item : items) {
        if (item.id == preselectId) {
            selected = item;
            break;
        }
    }
    // The entries go in first, so whoever hears of the new selection finds it among them. A choice
    // made while loading is replaced.
    m_items.assign(items);
    m_selectItem.set(selected);
}

void VolumeChoice::select(qsizetype index)
{
    // An index outside the list, such as -1, leaves the selection alone.
    if (index >= 0 && index < m_items.size())
        m_selectItem.set(m_items.at(index));
}
