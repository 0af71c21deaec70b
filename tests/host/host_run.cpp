/*
 * Runs the main window and the program's start-up inside the test process, then lets a test store
 * a book, open it in the editor and look at the routes and live objects. The constructor sets
 * handlers and services that belong to the whole process, and the destructor takes them back so
 * that another run can follow.
 */
#include "host_run.h"

#include <QCoreApplication>
#include <QTest>
#include <QTimer>

#include "app/app_entry.h"
#include "app/restart_wrapper.h"
#include "core/config/app_utils.h"
#include "core/database/app_db.h"
#include "core/helper/article_helper.h"
#include "core/helper/article_save_queue.h"
#include "core/helper/book_helper.h"
#include "core/logic/logic_registry.h"
#include "desktop/editor_page_desktop.h"
#include "host_services.h"
#include "main_window.h"
#include "pages/book_page/book_logic.h"
#include "platform/platform_services.h"
#include "support/test_env.h"
#include "widgets/ov_navigator/app.h"
#include "widgets/ov_navigator/navigator_key.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_navigator/ov_route.h"

HostRun::HostRun()
    : m_window(std::make_unique<MainWindow>())
{
    // Set before the start-up, so a quit asked for during it is counted too. The handler holds
    // this object, which is why the destructor replaces it.
    AppUtils::setQuitHandler([this] {
        ++quitCount;
        savesIdleAtQuit = ArticleSaveQueue::isIdle();
    });
    HostServices::registerAll(m_window.get());
    m_started = AppEntry::run(m_window.get());
}

HostRun::~HostRun()
{
    // The window goes first, while the registry and services it used still exist. Objects given to
    // deleteLater() follow at once, because the explicit DeferredDelete does not wait for an event
    // loop.
    m_window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    LogicRegistry::instance().clear();
    App::renewNavigatorKey();
    // Also when the open is still on its way: the close runs after it.
    await(AppDb::close());
    PlatformServices::clear();
    AppUtils::setQuitHandler({});
}

std::optional<HostRun::StoredBook> HostRun::storeBook(const QString &chapterName)
{
    const std::optional<Book> book
        = await(BookHelper::insert(QStringLiteral("书"), QStringLiteral("人"), QString(), QString(), false, false));
    if (!book)
        return std::nullopt;
    StoredBook stored{*book, std::nullopt};
    if (chapterName.isEmpty())
        return stored;
    stored.chapter = await(ArticleHelper::insert(QStringLiteral("chapter"), chapterName, book->id, QString(), false));
    if (!stored.chapter)
        return std::nullopt;
    return stored;
}

bool HostRun::openEditor(const Book &book)
{
    EditorPageDesktop::start(book);
    // The whole stack must match, so a third route or a missing main page ends in false after 20
    // seconds.
    return QTest::qWaitFor([this] { return routes() == QStringList({"mainPageDesktop", "editorPageDesktop"}); }, 20000);
}

RestartWrapper *HostRun::wrapper() const
{
    return m_window->findChild<RestartWrapper *>();
}

OvNavigator *HostRun::navigator() const
{
    return App::navigatorKey()->currentState();
}

QStringList HostRun::routes() const
{
    QStringList names;
    if (OvNavigator *nav = navigator()) {
        const auto routes = nav->routes();
        // A route without content adds an empty name, which keeps the list as long as the stack.
        for (const OvRoute *route : routes)
            names << (route->content() ? route->content()->objectName() : QString());
    }
    return names;
}

QWidget *HostRun::findInRoutes(const QString &objectName) const
{
    OvNavigator *nav = navigator();
    return nav ? nav->findChild<QWidget *>(objectName) : nullptr;
}

QStringList HostRun::census() const
{
    // Objects already due for deletion are removed first and do not count as left over.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList names;
    const auto objects = m_window->findChildren<QObject *>();
    for (const QObject *object : objects) {
        QString name = QString::fromLatin1(object->metaObject()->className());
        if (const auto *timer = qobject_cast<const QTimer *>(object); timer && timer->isActive())
            name += QStringLiteral(" (running)");
        names << name;
    }
    // Sorting makes two lists comparable whatever order the objects were made in; duplicates stay,
    // so one more object of a class shows as one more entry. The logic count is added afterwards
    // and remains last.
    names.sort();
    names << QStringLiteral("logic objects: %1").arg(LogicRegistry::instance().count());
    return names;
}
