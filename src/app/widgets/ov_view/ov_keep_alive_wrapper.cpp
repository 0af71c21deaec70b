/*
 * Fills itself with one page, without margins, and tells by a walk up the parents whether a widget
 * is covered by such a wrapper.
 */
#include "widgets/ov_view/ov_keep_alive_wrapper.h"

#include <QVBoxLayout>

OvKeepAliveWrapper::OvKeepAliveWrapper(QWidget *child, QWidget *parent)
    : QWidget(parent)
    , m_child(child)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
}

bool OvKeepAliveWrapper::isKeptAlive(const QWidget *widget, const QWidget *container)
{
    // The container itself is not tested, so a wrapper around it does not count.
    for (const QWidget *w = widget; w && w != container; w = w->parentWidget()) {
        if (qobject_cast<const OvKeepAliveWrapper *>(w))
            return true;
    }
    return false;
}
