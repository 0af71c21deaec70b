/*
 * Adds no behaviour here beyond passing the parent on to OvViewBase.
 */
#include "widgets/ov_view/ov_stateless_view.h"

OvStatelessView::OvStatelessView(QWidget *parent)
    : OvViewBase(parent)
{ }
