/*
 * Holds a colour set that descendants look up through their parents when they paint, so a change
 * of set has to reach them as a repaint.
 */
#include "widgets/ov_theme/ov_theme_scope.h"

OvThemeScope::OvThemeScope(const OvBaseTheme &theme, QWidget *parent)
    : QWidget(parent)
    , m_theme(theme)
{
    setPalette(m_theme.palette());
}

void OvThemeScope::setTheme(const OvBaseTheme &theme)
{
    m_theme = theme;
    setPalette(m_theme.palette());
    update();
    // The search covers the whole subtree, so deeply nested widgets are updated as well as direct
    // children.
    const auto children = findChildren<QWidget *>();
    for (QWidget *child : children)
        child->update();
}

const OvThemeScope *OvThemeScope::of(const QWidget *widget)
{
    // The walk starts at the widget itself and stops at the innermost scope; a null widget yields
    // null.
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (const auto *scope = qobject_cast<const OvThemeScope *>(w))
            return scope;
    }
    return nullptr;
}
