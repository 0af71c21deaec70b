#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include "core/enums/theme_mode.h"
#include "core/utils/observable.h"

// The theme mode under the key "themeMode": "system", "light" or "dark". Its observable holds the stored text; any
// other text reads as following the system.
class ThemeModeSetting final
{
    Q_DISABLE_COPY_MOVE(ThemeModeSetting)

public:
    ThemeModeSetting();

    static QString key() { return QStringLiteral("themeMode"); }
    ThemeMode getValue() const;
    const Observable<QString> &observable() const { return m_spValue; }

    QCoro::Task<> setValue(ThemeMode mode);
    void reload();

private:
    Observable<QString> m_spValue;
};
