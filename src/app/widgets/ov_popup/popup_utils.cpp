/*
 * Keeps one guarded pointer to the open pop-up, which every call here consults. show() sets it
 * before the card joins the navigator's overlay, and dismiss() clears it before the card is torn
 * down.
 */
#include "widgets/ov_popup/popup_utils.h"

#include <QPointer>

#include "widgets/ov_navigator/app.h"
#include "widgets/ov_navigator/navigator_key.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_popup/ov_list_popup.h"
#include "widgets/ov_popup/ov_popup_view.h"

namespace {

QPointer<OvPopupView> &openPopup()
{
    static QPointer<OvPopupView> popup;
    return popup;
}

} // namespace

OvPopupView *PopupUtils::show(const QWidget *context, QPoint position, QWidget *view)
{
    if (openPopup()) {
        // Dropped: the caller handed the view over, so it goes too.
        if (view && !view->parent())
            view->deleteLater();
        return nullptr;
    }
    // The navigator around the context is preferred; the application's own is the fallback.
    OvNavigator *nav = OvNavigator::of(context);
    if (!nav)
        nav = App::navigatorKey()->currentState();
    if (!nav) {
        if (view && !view->parent())
            view->deleteLater();
        return nullptr;
    }
    auto *popup = new OvPopupView(position, {}, view);
    openPopup() = popup;
    nav->addOverlay(popup, OvOverlayLayer::Popup);
    popup->ensureBuilt();
    popup->show();
    return popup;
}

OvPopupView *PopupUtils::showList(const QWidget *context, const QList<OvPopupItem> &items, QPoint position)
{
    // Tested before the list is created, so a dropped request allocates no widget.
    if (openPopup())
        return nullptr;
    return show(context, position, new OvListPopup(items));
}

void PopupUtils::dismiss()
{
    OvPopupView *popup = openPopup();
    // Cleared before the teardown, so code running during it already sees no pop-up and a nested
    // dismiss() returns early.
    openPopup() = nullptr;
    if (!popup)
        return;
    OvViewBase::disposeTree(popup);
    popup->hide();
    // Deferred, because the caller may be a handler of the pop-up or one of its rows.
    popup->deleteLater();
}

bool PopupUtils::isShowing()
{
    return openPopup() != nullptr;
}

OvPopupView *PopupUtils::current()
{
    return openPopup();
}

OvNavigator *PopupUtils::navigator()
{
    return openPopup() ? OvNavigator::of(openPopup()) : nullptr;
}
