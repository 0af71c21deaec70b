/*
 * Turns a sheet subclass into a layer of the root navigator. show() wraps the sheet in a frame,
 * pushes it, attaches the slides and returns a task that ends when the layer closes; close() sends
 * the result through that layer. The column inside comes from onBuild(), which stacks the title,
 * the body and the footer.
 */
#include "widgets/ov_dialog/ov_bottom_dialog.h"

#include <QPointer>
#include <QVBoxLayout>

#include "core/services/bar_utils.h"
#include "core/services/orientation_utils.h"
#include "widgets/ov_dialog/dialog_utils.h"
#include "widgets/ov_dialog/ov_dialog_cancel.h"
#include "widgets/ov_dialog/ov_dialog_title.h"
#include "widgets/ov_dialog/ov_dialog_transition.h"
#include "widgets/ov_dialog/ov_sheet_frame.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_navigator/ov_route.h"

OvBottomDialog::OvBottomDialog(QWidget *parent)
    : OvStatefulView(parent)
{ }

QCoro::Task<QVariant> OvBottomDialog::show()
{
    OvNavigator *nav = DialogUtils::navigator();
    Q_ASSERT_X(nav, "OvBottomDialog", "a sheet needs the root navigator");
    // Without a navigator no layer takes the sheet over, so it schedules its own deletion; the
    // caller must not use it after this.
    if (!nav) {
        deleteLater();
        return DialogUtils::closed(nullptr);
    }
    // The frame paints the sheet in cardFF; barrier and elevation are the sheet defaults.
    OvRoute *route = nav->pushLayer(OvRouteKind::BottomSheet, new OvSheetFrame(this, 0, false));
    DialogUtils::followContentSize(route);
    OvDialogTransition::slideUp(route, enterMs);
    OvDialogTransition::slideDownOnClose(route, exitMs);
    return DialogUtils::closed(route);
}

void OvBottomDialog::close(const QVariant &result)
{
    DialogUtils::close(this, result);
}

QWidget *OvBottomDialog::buildFooter()
{
    // The guarded pointer turns a press that arrives after the sheet is gone into nothing.
    QPointer<OvBottomDialog> self(this);
    return new OvDialogCancel([self] {
        if (self)
            self->close();
    });
}

QWidget *OvBottomDialog::onBuild()
{
    watch(OrientationUtils::orientation());
    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("ovBottomDialogColumn"));
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, topPadding, 0, qRound(BarUtils::getNavBarHeightSmall()));
    layout->setSpacing(0);
    layout->addWidget(new OvDialogTitle(title()));
    // A null body or footer is left out, so a subclass drops the footer row by returning null.
    if (QWidget *body = buildBody())
        layout->addWidget(body);
    if (QWidget *footer = buildFooter())
        layout->addWidget(footer);
    return column;
}
