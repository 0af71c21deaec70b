#pragma once

#include <functional>

#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include "core/logic/logic_base.h"
#include "core/utils/observable.h"
#include "widgets/ov_page_view/ov_page_view.h"

class HomePageLogic;
class PreloadPageController;

// The logic of the desktop main window: the five pages it shows with their titles, the page shown, and the
// program's start-up work, set off once when the window's controller is registered.
class MainPageLogic final : public LogicBase
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainPageLogic)

public:
    enum Page
    {
        HomePage = 0,
        FindPage = 1,
        RecyclePage = 2,
        UserPage = 3,
        SettingPage = 4,
    };

    // One piece of start-up work: started without waiting, its failure logged under its name.
    struct StartupJob
    {
        QString name;
        std::function<QCoro::Task<>()> run;
    };

    // The lock screen the window covers itself with at start when a lock code is set. The lock module installs
    // its own by default; tests put in theirs.
    struct LockScreen
    {
        std::function<bool()> isOpenLock;
        std::function<void()> start;
    };

    // Registers the shelf's logic for the program's lifetime (its first load starts at once).
    explicit MainPageLogic(QObject *parent = nullptr);
    ~MainPageLogic() override;

    Observable<int> &pageIndex() { return m_pageIndex; }
    PreloadPageController *pageController() const { return m_pageController; }
    HomePageLogic *homePageLogic() const { return m_homePageLogic; }
    // The builders of the five pages, by index; the page view builds a page when it comes within its reach.
    const QList<OvPageView::PageBuilder> &desktopPages();
    const QStringList &desktopPageTitles();
    QString currentTitle() const;

    // Moves the page view to the page at once; pageIndex follows from onPageChanged.
    QCoro::Task<> jumpToPage(int index);
    void onPageChanged(int index);

    // The start-up work in the order it is started (the lock check, deferred to the next turn, is not a job).
    static QList<StartupJob> startupJobs();
    // Tests change or replace jobs before they start; an empty function restores them.
    static void setStartupJobFilter(std::function<StartupJob(StartupJob)> filter);
    static void setLockScreen(LockScreen lockScreen);
    // Covers the window with the lock screen when a code is set; only the first call does anything. Called by
    // whoever puts the window's route in place, right after it; else on the next turn of the event loop.
    void checkLock();

protected:
    void onInit() override;
    void onClose() override;

private:
    bool m_lockChecked = false;

    Observable<int> m_pageIndex{0};
    PreloadPageController *m_pageController = nullptr;
    HomePageLogic *m_homePageLogic = nullptr;
    QList<OvPageView::PageBuilder> m_desktopPages;
    QStringList m_desktopPageTitles;
};
