/*
 * Stretches across its layout while the height stays fixed at what BarUtils reports, cut to whole
 * pixels.
 */
#include "widgets/ov_title_bar/ov_status_bar.h"

#include "core/services/bar_utils.h"

OvStatusBar::OvStatusBar(QWidget *parent)
    : OvStatelessView(parent)
{
    setFixedHeight(int(BarUtils::getStatusBarHeight()));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}
