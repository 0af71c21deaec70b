#include "widgets/ov_theme/ov_theme_scope.h"

OvThemeScope::OvThemeScope(const OvBaseTheme &theme, QWidget *parent)
    : QWidget(parent)
    , m_theme(theme)
{
    setPalette(m_theme.palette());
}

const OvThemeScope *OvThemeScope::of(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (const auto *scope = qobject_cast<const OvThemeScope *>(w))
            return scope;
    }
    return nullptr;
}
