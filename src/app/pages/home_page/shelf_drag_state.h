#pragma once

#include <QString>

#include "core/utils/observable.h"

// The drag of the grid shelf, shared by every grid (the shelf and an open group page) for the program's lifetime.
class ShelfDragState final
{
public:
    // The id of the row being dragged; empty while no drag runs.
    static Observable<QString> &dragId();
    // True while a dragged book is held over a group.
    static Observable<bool> &isDragToGroup();

    // What a drag of a shelf row carries (its id as the value).
    static constexpr const char *dragKind = "shelfRow";

private:
    ShelfDragState() = delete;
};
