/*
 * Keeps the theme mode as text in an observable filled from the preference store, and turns it
 * into the enum only when read.
 */
#include "core/setting/theme_mode_setting.h"

#include "core/setting/value_setting.h"

namespace {

QString stored()
{
    return SpUtils::getString(ThemeModeSetting::key(), EnumUtils::toText(ThemeMode::System));
}

} // namespace

ThemeModeSetting::ThemeModeSetting()
    : m_spValue(stored())
{ }

ThemeMode ThemeModeSetting::getValue() const
{
    return EnumUtils::parse<ThemeMode>(m_spValue.value()).value_or(ThemeMode::System);
}

QCoro::Task<> ThemeModeSetting::setValue(ThemeMode mode)
{
    const QString text = EnumUtils::toText(mode);
    return SettingDetail::storeThenSet<QString, QString>(key(), text, QPointer<Observable<QString>>(&m_spValue), text);
}

void ThemeModeSetting::reload()
{
    // The store does not notify the observable, so reopened preferences show here only after this
    // call.
    m_spValue.set(stored());
}
