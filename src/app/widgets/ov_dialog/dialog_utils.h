#pragma once

#include <QColor>
#include <QPointer>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include "widgets/ov_navigator/ov_route.h"

class OvNavigator;
class QWidget;

// How DialogUtils::showCenterDialog shows a dialog.
struct OvCenterDialogOptions
{
    QColor barrierColor = QColor::fromRgba(0x80000000);
    // False: the barrier ignores presses and back requests are refused; only the dialog's own controls close
    // it.
    bool isDismissible = true;
    // The band of the layer stack the dialog joins (the lock screen's own dialogs stand above the lock).
    OvRouteTier tier = OvRouteTier::Normal;
};

// How DialogUtils::showBottomDialog shows a sheet.
struct OvBottomDialogOptions
{
    QColor barrierColor = QColor::fromRgba(0x60000000);
    // Depth of the shadow above the sheet.
    qreal elevation = 0;
    int enterDuration = 250;
    int exitDuration = 200;
    // The sheet and everything in it in the dark colours, whatever the window shows.
    bool forceDarkTheme = false;
    // True lets the sheet grow as tall as the window; otherwise it stops at 9/16 of it.
    bool isScrollControlled = false;
};

// The three ways a dialog opens: centred over the window, as a sheet from the bottom, as a pop-up over a
// blurred window (OvBlurDialog). Each is a layer of the root navigator; nothing opens a window of its own and
// nothing runs a nested event loop: the result is awaited as a task.
//
// A layer closes by going back one route from a widget inside it (close()), which names that layer and no
// other; the opener's task then completes with the value it was closed with, or with no value.
class DialogUtils final
{
public:
    using CenterOptions = OvCenterDialogOptions;

    using BottomOptions = OvBottomDialogOptions;

    static constexpr int sheetRadius = 15;

    // Shows the view as a centred modal dialog; the dialog takes the view. Completes when the dialog closes, with
    // the value it was closed with (invalid for a plain back, a barrier press, or when the window goes away).
    static QCoro::Task<QVariant> showCenterDialog(QWidget *view, CenterOptions options = {});
    // The same, handing back the dialog's layer at once instead of a task; null when there is no window.
    static OvRoute *pushCenterDialog(QWidget *view, const CenterOptions &options = {});
    // Shows the view as a modal bottom sheet and returns at once; the sheet's own controls report its outcome.
    static void showBottomDialog(QWidget *view, BottomOptions options = {});

    // Completes when the layer closes, with its value; at once with no value when it is already gone.
    static QCoro::Task<QVariant> closed(QPointer<OvRoute> route);
    // Closes the dialog, sheet or pop-up that holds the widget (going back one route from it).
    static void close(const QWidget *inside, const QVariant &result = {});

    // Places the layer's content again whenever its size hint changes.
    static void followContentSize(OvRoute *route);

    // The navigator dialogs open on: the root navigator.
    static OvNavigator *navigator();

private:
    DialogUtils() = delete;
};
