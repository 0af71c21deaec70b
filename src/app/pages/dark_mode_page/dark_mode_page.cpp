/*
 * Shows three theme choices on a card and stores the one pressed. The press only writes the
 * setting; the page watches that same setting and builds again from the stored value.
 */
#include "pages/dark_mode_page/dark_mode_page.h"

#include "core/enums/theme_mode.h"
#include "core/setting/setting_utils.h"
#include "core/utils/task_utils.h"
#include "pages/theme_page/setting_page_frame.h"

DarkModePage::DarkModePage(QWidget *parent)
    : OvStatelessView(parent)
{
    setObjectName(QStringLiteral("darkModePage"));
}

OvRoute *DarkModePage::start()
{
    return SettingPageFrame::start(new DarkModePage);
}

QWidget *DarkModePage::onBuild()
{
    colors();
    watch(SettingUtils::themeMode().observable());
    const QString current = EnumUtils::toText(SettingUtils::themeMode().getValue());
    QWidget *card = SettingPageFrame::choiceCard(
        {{QStringLiteral("跟随系统"), QStringLiteral("system")}, {QStringLiteral("浅色模式"), QStringLiteral("light")},
            {QStringLiteral("深色模式"), QStringLiteral("dark")}},
        current, QStringLiteral("darkMode_"), [](const QString &value) {
            // Storing is asynchronous and not waited for. A value that does not parse as a theme
            // mode is stored as the system mode.
            TaskUtils::fireAndForget(
                SettingUtils::themeMode().setValue(EnumUtils::parse<ThemeMode>(value).value_or(ThemeMode::System)),
                QStringLiteral("choose theme mode"));
        });
    return SettingPageFrame::page(QStringLiteral("深色模式"), card);
}
