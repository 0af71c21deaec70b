/*
 * Offers three screen orientations as a settings card and applies the one tapped. The card's
 * callback calls choose, which stores the value; the page watches that setting, so the mark moves
 * through the rebuild and not through the tap itself.
 */
#include "pages/screen_orientation_page/screen_orientation_page.h"

#include "core/services/orientation_utils.h"
#include "core/setting/setting_utils.h"
#include "core/utils/task_utils.h"
#include "pages/theme_page/setting_page_frame.h"

ScreenOrientationPage::ScreenOrientationPage(QWidget *parent)
    : OvStatelessView(parent)
{
    setObjectName(QStringLiteral("screenOrientationPage"));
}

OvRoute *ScreenOrientationPage::start()
{
    return SettingPageFrame::start(new ScreenOrientationPage);
}

// value is taken by copy so that it outlives the caller, and applying waits for the store, as
// setOrientationMode gets no argument.
QCoro::Task<> ScreenOrientationPage::choose(QString value)
{
    co_await SettingUtils::orientationMode().setValue(std::move(value));
    OrientationUtils::setOrientationMode();
}

QWidget *ScreenOrientationPage::onBuild()
{
    colors();
    const QString &current = watch(SettingUtils::orientationMode().observable());
    QWidget *card = SettingPageFrame::choiceCard({{QStringLiteral("跟随系统"), QStringLiteral("system")},
                                                     {QStringLiteral("横屏模式"), QStringLiteral("landscape")},
                                                     {QStringLiteral("竖屏模式"), QStringLiteral("portrait")}},
        current, QStringLiteral("orientation_"), [](const QString &value) {
            TaskUtils::fireAndForget(choose(value), QStringLiteral("choose screen orientation"));
        });
    return SettingPageFrame::page(QStringLiteral("屏幕方向"), card);
}
