#pragma once

#include <optional>

#include <QFlags>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include "core/database/volume/volume.h"

// The fields of a volume that VolumeHelper::update may write; the others keep their stored values.
enum class VolumeField
{
    Name = 0x1,
    BookId = 0x2,
    Seq = 0x4,
};
Q_DECLARE_FLAGS(VolumeFields, VolumeField)
Q_DECLARE_OPERATORS_FOR_FLAGS(VolumeFields)

// Volumes of a book. None of these asks for a sync: their callers do. GUI thread.
class VolumeHelper final
{
public:
    // A new volume after every other (seq = largest of the table + 1), as stored; none when nothing was stored.
    static QCoro::Task<std::optional<Volume>> insert(QString name, QString bookId, bool fireEvent);

    // Writes the given fields (by default the name, what a rename edits) onto the stored row by the save rule;
    // EventVolumeUpdate when asked. Returns the stored row, none when missing.
    static QCoro::Task<std::optional<Volume>> update(
        Volume volume, bool fireEvent, VolumeFields fields = VolumeField::Name);

    // The volume's live chapters go to the recycle bin in catalogue order, then the volume follows the delete
    // rule, as one database operation after every pending text save; when asked, EventVolumeDelete with the
    // book id and a refresh of the recycle-bin page. Texts of its chapters kept after a failed save are asked
    // about first, as ArticleHelper::remove asks. False when the volume is not stored or the writer keeps it.
    static QCoro::Task<bool> remove(Volume volume, bool fireEvent);

    // Writes each volume's list position into seq; EventVolumeSort, also for an empty list.
    static QCoro::Task<QList<Volume>> sort(QList<Volume> volumes);

    static QCoro::Task<std::optional<Volume>> queryById(QString id);
    static QCoro::Task<QList<Volume>> queryListByBookId(QString bookId);
    static QCoro::Task<QList<Volume>> searchKey(std::optional<QString> bookId, QString key);

    // The details text of a volume.
    static QCoro::Task<QString> queryVolumeInfo(Volume volume);

private:
    VolumeHelper() = delete;
};
