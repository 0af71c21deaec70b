#pragma once

#include <QList>
#include <QPoint>

#include "widgets/ov_popup/ov_popup_item.h"

class OvNavigator;
class OvPopupView;
class QWidget;

// At most one pop-up at a time, in the pop-up layer of the navigator of the calling view.
class PopupUtils final
{
public:
    // Shows the view in a pop-up card at the position (in the navigator's coordinates: the release point of the
    // gesture that asked for it). While a pop-up is open the request is dropped and null returned.
    static OvPopupView *show(const QWidget *context, QPoint position, QWidget *view);
    // The ordinary menu of text entries.
    static OvPopupView *showList(const QWidget *context, const QList<OvPopupItem> &items, QPoint position);
    // Removes the open pop-up, if any. Safe at any time, also from inside the pop-up's own handlers.
    static void dismiss();

    static bool isShowing();
    static OvPopupView *current();
    static OvNavigator *navigator();

private:
    PopupUtils() = delete;
};
