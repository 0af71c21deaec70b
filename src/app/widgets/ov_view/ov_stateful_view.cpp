/*
 * Runs the two opening hooks, onInit first, before the first build.
 */
#include "widgets/ov_view/ov_stateful_view.h"

OvStatefulView::OvStatefulView(QWidget *parent)
    : OvViewBase(parent)
{ }

void OvStatefulView::beforeFirstBuild()
{
    onInit();
    didChangeDependencies();
}
