#pragma once

#include <functional>

#include <QVariant>

#include <qcoro/qcorotask.h>

class QWidget;

// A pop-up over a blurred picture of the window (the group page over the shelf): barrier 0x80000000, a press
// on the barrier closes it, fading in and out linearly over 200 ms.
class OvBlurDialog final
{
public:
    static constexpr int fadeMs = 200;
    static constexpr quint32 barrierColor = 0x80000000;

    // Builds the pop-up's view with the navigator as its context. It fills the window; whatever of it is bare
    // background counts as barrier. Completes when the pop-up closes, with its value (none for a barrier press).
    using Builder = std::function<QWidget *()>;
    // blurSigma: the Gaussian blur of what lies behind, in logical pixels (the group page passes 5).
    static QCoro::Task<QVariant> showBlurPopup(const QWidget *context, const Builder &builder, qreal blurSigma);

private:
    OvBlurDialog() = delete;
};
