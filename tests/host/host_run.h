#pragma once

#include <memory>
#include <optional>

#include <QPointer>
#include <QStringList>

#include "core/database/article/article.h"
#include "core/database/book/book.h"

class MainWindow;
class QWidget;
class OvNavigator;
class RestartWrapper;

// One start of the program inside the test process: the host's main window and services and the application's
// start-up body, as main() does them. Dropping it ends that run (window, registry, database, services), so a
// second HostRun in the same folders is the next start of the program.
class HostRun final
{
public:
    HostRun();
    ~HostRun();
    HostRun(const HostRun &) = delete;
    HostRun &operator=(const HostRun &) = delete;

    MainWindow *window() const { return m_window.get(); }
    // Ends the run as main() does once its event loop returned: the window goes, and the rest is left to the
    // application object's end. For a process that ends then; the object is not destroyed afterwards.
    void dropWindow() { m_window.reset(); }
    RestartWrapper *wrapper() const;
    OvNavigator *navigator() const;
    bool started() const { return m_started; }

    // The object names of the routes' contents, bottom to top.
    QStringList routes() const;
    QWidget *findInRoutes(const QString &objectName) const;

    // What exists under the window once deferred deletions ran: every object's class (timers marked when
    // running) and the number of registered logic objects. Equal census, nothing doubled.
    QStringList census() const;

    // A stored book ("书" by "人"), with one chapter of that name unless the name is empty; nullopt where a store
    // failed.
    struct StoredBook
    {
        Book book;
        std::optional<Article> chapter;
    };
    static std::optional<StoredBook> storeBook(const QString &chapterName = QString());
    // Opens the book's editing screen over the shelf; false when its route did not come.
    bool openEditor(const Book &book);

    int quitCount = 0;
    bool savesIdleAtQuit = false;

private:
    std::unique_ptr<MainWindow> m_window;
    bool m_started = false;
};
