#pragma once

#include <optional>

#include <QFlags>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include "core/database/group/group.h"

// The fields of a group that GroupHelper::update may write; the others keep their stored values.
enum class GroupField
{
    Name = 0x1,
    Seq = 0x2,
    Remarks = 0x4,
};
Q_DECLARE_FLAGS(GroupFields, GroupField)
Q_DECLARE_OPERATORS_FOR_FLAGS(GroupFields)

// Groups of books. They arrive only from the server: nothing here creates one. GUI thread.
class GroupHelper final
{
public:
    // Live groups by position with covers (of the first four books), book count and word count filled.
    static QCoro::Task<QList<Group>> queryAll();
    // The group whatever its mark; transient fields not filled.
    static QCoro::Task<std::optional<Group>> queryById(QString id);

    // Writes the given fields (by default the name, what a rename edits) onto the stored row by the save rule;
    // EventGroupUpdate when asked. No sync request. Returns the stored row, none when missing.
    static QCoro::Task<std::optional<Group>> update(Group group, bool fireEvent, GroupFields fields = GroupField::Name);

    // Dissolves the group: the row follows the delete rule and its books go to the end of the shelf in their
    // group order, in one database operation; then EventGroupDelete. No sync request.
    static QCoro::Task<> remove(Group group);

    // Writes each group's list position into seq (groups deleted meanwhile are left alone); then a sync and
    // EventGroupSort.
    static QCoro::Task<QList<Group>> sort(QList<Group> groups);

    // The details text of a group from its transient fields (as filled by queryAll).
    static QString queryGroupInfo(const Group &group);

private:
    GroupHelper() = delete;
};
