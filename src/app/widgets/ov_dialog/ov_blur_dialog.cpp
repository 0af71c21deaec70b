/*
 * Opens a freshly built view as a blurred, dismissible layer on the navigator around the context,
 * or on the root navigator when the context gives none, and returns the task that ends with that
 * layer.
 */
#include "widgets/ov_dialog/ov_blur_dialog.h"

#include "widgets/ov_dialog/dialog_utils.h"
#include "widgets/ov_dialog/ov_dialog_transition.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_navigator/ov_route.h"

QCoro::Task<QVariant> OvBlurDialog::showBlurPopup(const QWidget *context, const Builder &builder, qreal blurSigma)
{
    OvNavigator *nav = context ? OvNavigator::of(context) : nullptr;
    if (!nav)
        nav = DialogUtils::navigator();
    Q_ASSERT_X(nav, "OvBlurDialog", "a pop-up needs the root navigator");
    // The builder runs only after this check, so an early return leaves no view behind without an
    // owner.
    if (!nav || !builder)
        return DialogUtils::closed(nullptr);
    OvRouteOptions options;
    options.barrierColor = QColor::fromRgba(barrierColor);
    options.dismissible = true;
    options.blurRadius = blurSigma;
    OvRoute *route = nav->pushLayer(OvRouteKind::BlurPopup, builder(), options);
    OvDialogTransition::fadeIn(route, fadeMs);
    OvDialogTransition::fadeOutOnClose(route, fadeMs);
    return DialogUtils::closed(route);
}
