/*
 * Builds the navigator inside a given window and connects it to the program-wide services: route
 * observers, navigator key, toasts, lifecycle and keyboard focus. It is a single setup step that
 * returns the navigator, which the window owns as its child.
 */
#include "widgets/ov_navigator/root_navigator.h"

#include <QVBoxLayout>
#include <QWidget>

#include "core/services/keyboard_utils.h"
#include "core/services/ov_lifecycle_observer.h"
#include "widgets/ov_navigator/app.h"
#include "widgets/ov_navigator/navigator_key.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_navigator/route_observer.h"
#include "widgets/ov_popup/ov_popup_navigator_observer.h"
#include "widgets/ov_toast/toast_utils.h"

OvNavigator *RootNavigator::install(QWidget *window)
{
    // Static because the navigator keeps plain pointers to its observers; every installed
    // navigator shares this one.
    static OvPopupNavigatorObserver popupObserver;
    // A widget takes only one layout, so the window must not have one yet.
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *navigator = new OvNavigator(window);
    navigator->setObjectName(QStringLiteral("ovRootNavigator"));
    layout->addWidget(navigator);
    navigator->addObserver(&App::routeObserver());
    navigator->addObserver(&popupObserver);
    App::navigatorKey()->attach(navigator);
    App::setVsync(window);
    ToastUtils::init(navigator);
    OvLifecycleObserver::followApplicationState();
    KeyboardUtils::setFocusMover([](QObject *target) {
        // The target may be null or an object that is not a widget; both are ignored.
        if (target && target->isWidgetType())
            static_cast<QWidget *>(target)->setFocus(Qt::OtherFocusReason);
    });
    return navigator;
}
