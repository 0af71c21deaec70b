#pragma once

#include <memory>

#include <QCoreApplication>
#include <QDir>
#include <QList>
#include <QTest>
#include <QUrl>

#include "core/config/app_update_utils.h"
#include "core/database/app_db.h"
#include "core/logic/logic_registry.h"
#include "core/setting/setting_utils.h"
#include "core/utils/open_utils.h"
#include "desktop/main_page_desktop.h"
#include "pages/main_page/main_page_logic.h"
#include "support/server_fixture.h"
#include "support/test_window.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_theme/ov_theme_utils.h"

// A left click in the middle of the widget.
inline void clickCentre(QWidget *widget)
{
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// The main window in a test window of the default size, over a fresh open database, with the program's server
// on loopback and addresses handed to the browser recorded instead.
struct DesktopFixture
{
    DesktopFixture()
        : server(std::make_unique<ServerFixture>())
    {
        await(AppDb::open());
        OpenUtils::setOpener([this](const QUrl &url) { opened << url; });
        AppUpdateUtils::needUpdateApp().set(false);
        window = std::make_unique<TestWindow>(QSize(1050, 720));
    }

    ~DesktopFixture()
    {
        window.reset();
        LogicRegistry::instance().clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MainPageLogic::setStartupJobFilter({});
        MainPageLogic::setLockScreen({});
        OpenUtils::setOpener({});
        AppUpdateUtils::needUpdateApp().set(false);
        await(AppDb::close());
        server.reset();
        // The next test starts in the default colours.
        OvThemeUtils::currentLightTheme().set(OvThemeUtils::getTheme());
    }

    // Starts the main window the way the start page does, and waits until it is the only route.
    MainPageDesktop *startMain()
    {
        await(MainPageDesktop::start());
        TestWindow::settle();
        const QList<OvRoute *> routes = window->navigator()->routes();
        if (routes.size() != 1)
            return nullptr;
        return qobject_cast<MainPageDesktop *>(routes.first()->content());
    }

    template <typename T = QWidget> T *find(const QString &name) const
    {
        return window->navigator()->findChild<T *>(name);
    }

    void shot(const QString &name) const
    {
        window->window()->grab().save(QDir(TestEnv::outputDir(QStringLiteral("desktop"))).filePath(name));
    }

    std::unique_ptr<ServerFixture> server;
    std::unique_ptr<TestWindow> window;
    QList<QUrl> opened;
};
