/*
 * Holds the drag's shared values, each created on first use.
 */
#include "pages/home_page/shelf_drag_state.h"

Observable<QString> &ShelfDragState::dragId()
{
    static Observable<QString> value;
    return value;
}

Observable<bool> &ShelfDragState::isDragToGroup()
{
    static Observable<bool> value(false);
    return value;
}
