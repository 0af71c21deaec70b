/*
 * Passes focus requests on to the attached widget, Tab to a handler and focus notices to a signal;
 * with no widget, requests do nothing and hasFocus is false.
 */
#include "widgets/ov_text_field/ov_focus_node.h"

#include <QWidget>

OvFocusNode::OvFocusNode(bool tabInsertsIndent, QObject *parent)
    : QObject(parent)
    , m_tabInsertsIndent(tabInsertsIndent)
{ }

bool OvFocusNode::hasFocus() const
{
    return m_widget && m_widget->hasFocus();
}

void OvFocusNode::requestFocus()
{
    if (m_widget)
        m_widget->setFocus(Qt::OtherFocusReason);
}

void OvFocusNode::unfocus()
{
    if (m_widget && m_widget->hasFocus())
        m_widget->clearFocus();
}

void OvFocusNode::attach(QWidget *widget)
{
    m_widget = widget;
}

void OvFocusNode::handleTab()
{
    if (m_tabHandler)
        m_tabHandler();
}

void OvFocusNode::notifyFocus(bool hasFocus)
{
    // The value is not stored; hasFocus asks the widget itself.
    Q_EMIT focusChanged(hasFocus);
}
