/*
 * Turns slider values into label text, cutting down rather than rounding, after a tiny lift that
 * absorbs binary error.
 */
#include "pages/editor_setting_page/editor_setting_labels.h"

#include <cmath>

int EditorSettingLabels::percent(double value)
{
    // Converting NaN or infinity to int is undefined, so they count as 0.
    if (!std::isfinite(value))
        return 0;
    return int(std::floor(value * 100 + 1e-6));
}

QString EditorSettingLabels::percentLabel(double value)
{
    return QString::number(percent(value)) + QLatin1Char('%');
}

QString EditorSettingLabels::barOpacityLabel(double value)
{
    int v = percent(value);
    if (v % 10 == 4)
        v += 1;
    const QString text = QString::number(v) + QLatin1Char('%');
    return v < 100 ? QLatin1Char(' ') + text : text;
}

QString EditorSettingLabels::wholeLabel(double value)
{
    return QString::number(qint64(std::trunc(value + 1e-9)));
}
