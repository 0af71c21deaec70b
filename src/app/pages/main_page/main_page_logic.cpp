#include "pages/main_page/main_page_logic.h"

#include <exception>

#include <QTimer>

#include "core/backup/ov_file_utils.h"
#include "core/config/app_config_utils.h"
#include "core/config/app_update_utils.h"
#include "core/helper/recycle_helper.h"
#include "core/helper/stat_helper.h"
#include "core/logic/logic_utils.h"
#include "core/setting/setting_utils.h"
#include "core/sync/sync_utils.h"
#include "core/utils/task_utils.h"
#include "core/utils/time_utils.h"
#include "desktop/find_page_desktop.h"
#include "desktop/home_page_desktop.h"
#include "desktop/setting_page_desktop.h"
#include "desktop/user_page_desktop.h"
#include "pages/home_page/home_page_logic.h"
#include "pages/lock_page/lock_page.h"
#include "pages/lock_page/lock_utils.h"
#include "pages/mine_page/mine_page.h"
#include "pages/mine_page/mine_page_logic.h"
#include "pages/recycle_page/recycle_page_desktop.h"
#include "widgets/ov_page_view/preload_page_controller.h"

namespace {

std::function<MainPageLogic::StartupJob(MainPageLogic::StartupJob)> &jobFilter()
{
    static std::function<MainPageLogic::StartupJob(MainPageLogic::StartupJob)> s_filter;
    return s_filter;
}

MainPageLogic::LockScreen defaultLockScreen()
{
    return {
        [] { return LockUtils::isOpenLock(); },
        [] { LockPage::start(); },
    };
}

MainPageLogic::LockScreen &lockScreen()
{
    static MainPageLogic::LockScreen s_lock = defaultLockScreen();
    return s_lock;
}

// A synchronous step as a job of its own, so that it fails alone like the others.
QCoro::Task<> runNow(std::function<void()> step)
{
    step();
    co_return;
}

QCoro::Task<> updateTodayStat()
{
    co_await StatHelper::updateToday(0, 0);
}

} // namespace

MainPageLogic::MainPageLogic(QObject *parent)
    : LogicBase(parent)
    , m_pageController(new PreloadPageController(HomePage, true, this))
{
    // The shelf page's logic: made once with the window, loading the shelf at once and kept for the program's
    // lifetime, while the page itself is built whenever the page view brings it within reach.
    m_homePageLogic = LogicUtils::putPermanent(new HomePageLogic);
    // The personal page belongs to the phone form and is never shown here; only its logic is kept, counting once
    // now and again whenever the user page comes into view.
    MinePage::ensureLogic();
}

MainPageLogic::~MainPageLogic() = default;

const QList<OvPageView::PageBuilder> &MainPageLogic::desktopPages()
{
    if (m_desktopPages.isEmpty()) {
        const QPointer<HomePageLogic> home(m_homePageLogic);
        m_desktopPages = {
            [home]() -> QWidget * { return new HomePageDesktop(home); },
            []() -> QWidget * { return new FindPageDesktop; },
            []() -> QWidget * { return new RecyclePageDesktop; },
            []() -> QWidget * { return new UserPageDesktop; },
            []() -> QWidget * { return new SettingPageDesktop; },
        };
    }
    return m_desktopPages;
}

const QStringList &MainPageLogic::desktopPageTitles()
{
    if (m_desktopPageTitles.isEmpty())
        m_desktopPageTitles = {QStringLiteral("首页"), QStringLiteral("发现"), QStringLiteral("回收站"),
            QStringLiteral("用户信息"), QStringLiteral("设置")};
    return m_desktopPageTitles;
}

QString MainPageLogic::currentTitle() const
{
    const QStringList titles = const_cast<MainPageLogic *>(this)->desktopPageTitles();
    return titles.value(m_pageIndex.value());
}

QCoro::Task<> MainPageLogic::jumpToPage(int index)
{
    if (m_pageController->hasView())
        m_pageController->jumpToPage(index);
    co_return;
}

void MainPageLogic::onPageChanged(int index)
{
    if (index == UserPage && m_pageIndex.value() != UserPage && LogicRegistry::instance().isRegistered<MinePageLogic>())
        LogicRegistry::instance().find<MinePageLogic>()->onShow();
    m_pageIndex.set(index);
}

QList<MainPageLogic::StartupJob> MainPageLogic::startupJobs()
{
    return {
        {QStringLiteral("automatic backup"), [] { return OvFileUtils::autoBackup(); }},
        {QStringLiteral("today's statistics"), [] { return updateTodayStat(); }},
        {QStringLiteral("recycle bin purge"), [] { return RecycleHelper::deleteExpired(); }},
        {QStringLiteral("sync service"), [] { return runNow([] { SyncUtils::init(); }); }},
        {QStringLiteral("clock check"), [] { return TimeUtils::checkSyncTimeException(); }},
        {QStringLiteral("configuration request"), [] { return AppConfigUtils::request(); }},
        {QStringLiteral("update check"), [] { return AppUpdateUtils::check(false); }},
    };
}

void MainPageLogic::setStartupJobFilter(std::function<StartupJob(StartupJob)> filter)
{
    jobFilter() = std::move(filter);
}

void MainPageLogic::setLockScreen(LockScreen screen)
{
    lockScreen() = screen.isOpenLock && screen.start ? std::move(screen) : defaultLockScreen();
}

void MainPageLogic::onInit()
{
    LogicBase::onInit();
    const QList<StartupJob> jobs = startupJobs();
    for (const StartupJob &original : jobs) {
        const StartupJob job = jobFilter() ? jobFilter()(original) : original;
        // Making the task may itself throw (a plain step run at once); that too ends only this job.
        try {
            TaskUtils::fireAndForget(job.run(), job.name);
        } catch (const std::exception &e) {
            TaskUtils::reportFailure(job.name, QString::fromUtf8(e.what()));
        } catch (...) {
            TaskUtils::reportFailure(job.name, QStringLiteral("unknown error"));
        }
    }
    // For a window whose route was put in place without checkLock right after it: the route is there by the
    // next turn.
    QTimer::singleShot(0, this, &MainPageLogic::checkLock);
}

void MainPageLogic::onClose()
{
    LogicBase::onClose();
}

void MainPageLogic::checkLock()
{
    if (m_lockChecked)
        return;
    m_lockChecked = true;
    try {
        if (lockScreen().isOpenLock())
            lockScreen().start();
    } catch (const std::exception &e) {
        TaskUtils::reportFailure(QStringLiteral("lock check"), QString::fromUtf8(e.what()));
    }
}
