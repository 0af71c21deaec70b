#pragma once

#include <optional>

#include <QList>

#include <qcoro/qcorotask.h>

#include "core/beans/ov_node.h"
#include "core/utils/observable.h"

class GroupListLogic;

// How a row looks while a catalogue drag is on.
struct DropLook
{
    enum class Kind
    {
        Normal,
        // The dragged row itself: 30 % opacity.
        Dragged,
        // A chapter or note while a volume is dragged: 60 % opacity.
        Dimmed,
        // A line of 1 px across the row, from indent on.
        LineTop,
        LineBottom,
        // The row on a hover background: the dragged chapter becomes the volume's last.
        Hover,
    };

    Kind kind = Kind::Normal;
    int indent = 0;

    bool operator==(const DropLook &) const = default;
};

// The drag and drop of catalogue rows: reordering volumes, reordering chapters and related notes, and moving
// chapters into, between and out of volumes. One drag runs at a time across every catalogue list. GUI thread.
class CatalogDrag final
{
public:
    // The node being dragged and the node of the row under it; none outside a drag.
    static Observable<std::optional<OvNode>> &dragNode();
    static Observable<std::optional<OvNode>> &targetNode();

    // A row starts to be dragged. Dragging a volume collapses every volume of the list, and they stay collapsed.
    static void start(const OvNode &node, GroupListLogic *list);
    static void enter(const OvNode &row);
    static void leave(const OvNode &row);
    // Dropped or not: clears both values (after the drop was handed over).
    static void end();

    // Whether a drop of dragged on target would change anything: only rows of matching kinds join, a volume
    // only on a volume, a chapter on a chapter or a volume, a related note on a related note.
    static bool accepts(const OvNode &dragged, const OvNode &target);

    // The look of a row, given the rows as displayed (for above or below).
    static DropLook lookOf(const OvNode &row, const QList<OvNode> &displayedRows);

    // Stores the result of dropping dragged on target. Works on the nodes as given; rows deleted meanwhile are
    // skipped. The change events rebuild the tree.
    static QCoro::Task<> onDrop(OvNode dragged, OvNode target);

private:
    CatalogDrag() = delete;
};
