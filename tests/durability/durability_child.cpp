#include "durability_child.h"

#include <csignal>
#include <cstdio>

#include <unistd.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QInputMethodEvent>
#include <QLabel>
#include <QSemaphore>
#include <QSocketNotifier>
#include <QTest>
#include <QTextEdit>
#include <QThreadPool>
#include <QTimer>

#include "core/config/app_utils.h"
#include "core/database/app_db.h"
#include "core/helper/article_helper.h"
#include "core/helper/article_save_queue.h"
#include "core/helper/article_save_status.h"
#include "core/helper/book_helper.h"
#include "core/logic/logic_utils.h"
#include "core/setting/setting_utils.h"
#include "core/setting/sp_utils.h"
#include "core/utils/task_utils.h"
#include "desktop/editor_page_desktop.h"
#include "host_run.h"
#include "main_window.h"
#include "pages/book_page/book_logic.h"
#include "pages/book_page/book_page.h"
#include "pages/book_page/tag_logic.h"
#include "pages/editor_page/ov_editor.h"
#include "process_end.h"
#include "quit_signals.h"
#include "support/db_fault.h"
#include "support/test_env.h"
#include "support/test_window.h"
#include "widgets/ov_dialog/ov_message_dialog.h"
#include "widgets/ov_text_field/ov_plain_text_edit.h"
#include "widgets/ov_text_field/ov_text_editing_controller.h"
#include "widgets/ov_text_field/ov_text_field.h"

namespace {

// Runs the event loop until the condition holds; false after 10 s.
template <typename F> bool waitFor(F condition)
{
    QDeadlineTimer deadline(10000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qSleep(5);
    }
    return true;
}

void say(const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

// Opens the chapter in the editing screen of its book and returns its body field's edit.
OvPlainTextEdit *openChapter(HostRun &run, const Article &chapter)
{
    if (!waitFor([&] { return run.routes() == QStringList{QStringLiteral("mainPageDesktop")}; }))
        return nullptr;
    await(BookPage::start(chapter.bookId));
    BookLogic *logic = nullptr;
    if (!waitFor([&] { return (logic = LogicUtils::find<BookLogic>()) != nullptr; }))
        return nullptr;
    logic->openTabPage(chapter, false);
    OvEditor *editor = nullptr;
    if (!waitFor([&] {
            editor = run.window()->findChild<OvEditor *>(QStringLiteral("ovEditor_") + chapter.id);
            return editor && editor->isVisible() && editor->textField();
        }))
        return nullptr;
    return editor->textField()->edit();
}

// Plain letters as key presses, everything else as input-method commits.
void typeText(OvPlainTextEdit *edit, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClicks(edit, QString(c));
        } else {
            QInputMethodEvent preedit(QString(c), {});
            QApplication::sendEvent(edit, &preedit);
            QInputMethodEvent commit;
            commit.setCommitString(QString(c));
            QApplication::sendEvent(edit, &commit);
        }
    }
}

// The writer gave the consent at an earlier start; the main window is there (so the database is open) with a book
// of one chapter, open in the editing screen with the text typed. Null where a step failed.
struct Typed
{
    OvPlainTextEdit *edit = nullptr;
    Article chapter;
};
std::optional<Typed> startTyping(HostRun &run, const QString &text)
{
    if (!waitFor([&] { return run.routes() == QStringList{QStringLiteral("mainPageDesktop")}; }))
        return std::nullopt;
    const std::optional<Book> book
        = await(BookHelper::insert(QStringLiteral("耐久"), QStringLiteral("人"), QString(), QString(), false, false));
    if (!book)
        return std::nullopt;
    const std::optional<Article> chapter
        = await(ArticleHelper::insert(ArticleType::chapter, QStringLiteral("第一章"), book->id, QString(), false));
    if (!chapter)
        return std::nullopt;
    OvPlainTextEdit *edit = openChapter(run, *chapter);
    if (!edit)
        return std::nullopt;
    edit->setFocus();
    waitFor([&] { return edit->hasFocus(); });
    typeText(edit, text);
    return Typed{edit, *chapter};
}

void agree()
{
    SpUtils::init();
    await(SettingUtils::isAgreeAgreement().setValue(true));
}

int typeInto(const QString &text)
{
    agree();
    HostRun run;
    const std::optional<Typed> typed = startTyping(run, text);
    if (!typed)
        return 3;
    say(QStringLiteral("chapter ") + typed->chapter.id);
    // Until the test kills the process.
    for (;;)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 1000);
}

int verify(const QString &id, const QString &text)
{
    HostRun run;
    if (!waitFor([&] { return run.routes() == QStringList{QStringLiteral("mainPageDesktop")}; }))
        return 3;
    const std::optional<Article> chapter = await(ArticleHelper::queryById(id));
    if (!chapter)
        return 4;
    OvPlainTextEdit *edit = openChapter(run, *chapter);
    if (!edit)
        return 3;
    const QString shown = edit->controller()->text();
    say(QStringLiteral("shown ") + shown);
    return shown == text ? 0 : 1;
}

// The keep role's answers to the lines on its input.
class KeepCommands final : public QObject
{
public:
    KeepCommands(OvPlainTextEdit *edit, QString articleId)
        : m_edit(edit)
        , m_articleId(std::move(articleId))
        , m_input(new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this))
    {
        connect(m_input, &QSocketNotifier::activated, this, &KeepCommands::read);
        connect(&ArticleSaveStatus::instance(), &ArticleSaveStatus::changed, this, [this](const QString &id) {
            if (id == m_articleId && ArticleSaveStatus::instance().isUnsaved(id))
                say(QStringLiteral("kept"));
        });
    }

private:
    void read()
    {
        char buffer[1024];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            m_input->setEnabled(false);
            return;
        }
        m_lines.append(buffer, got);
        for (qsizetype end; (end = m_lines.indexOf('\n')) >= 0;) {
            const QString line = QString::fromUtf8(m_lines.left(end));
            m_lines.remove(0, end + 1);
            run(line);
        }
    }

    void run(const QString &line)
    {
        if (line == QLatin1String("full")) {
            // The database may not grow, and the preference file cannot be replaced (a folder with a file in it
            // has its name); a preference changes.
            m_fault = std::make_unique<DbFault>(DbFault::Kind::Full);
            QFile::remove(SpUtils::filePath());
            QDir().mkpath(SpUtils::filePath() + QStringLiteral("/blocker"));
            await(SpUtils::putString(QStringLiteral("durability"), QStringLiteral("kept")));
            say(m_fault->isActive() && SpUtils::hasUnsavedChanges() ? QStringLiteral("full") : QStringLiteral("no"));
        } else if (line == QLatin1String("stick")) {
            // A database job that never ends, as on a disk that stopped answering: the saves queue behind it.
            auto *gate = new QSemaphore(0);
            TaskUtils::fireAndForget(AppDb::run([gate](QSqlDatabase &) { gate->acquire(); }), QStringLiteral("stuck"));
            say(QStringLiteral("stuck"));
        } else if (line.startsWith(QLatin1String("commit "))) {
            // One input-method commit: a text too long for the room a full database has left in its pages.
            QInputMethodEvent commit;
            commit.setCommitString(line.mid(7));
            QApplication::sendEvent(m_edit, &commit);
        } else if (line.startsWith(QLatin1String("type "))) {
            typeText(m_edit, line.mid(5));
            say(ArticleSaveQueue::isIdle(m_articleId) ? QStringLiteral("idle") : QStringLiteral("queued"));
        } else if (line == QLatin1String("room")) {
            // The room comes back with the next database job and the signal follows at once: no retry of the kept
            // text runs before the quit that the signal starts.
            m_fault->liftQueued();
            QDir(SpUtils::filePath()).removeRecursively();
            ::kill(::getpid(), SIGTERM);
        }
    }

    OvPlainTextEdit *m_edit;
    QString m_articleId;
    QSocketNotifier *m_input;
    QByteArray m_lines;
    std::unique_ptr<DbFault> m_fault;
};

int keep(const QString &text)
{
    agree();
    // As in main(), the program ends with the window and then the application object; nothing of a test's clean-up
    // runs.
    auto *run = new HostRun;
    AppUtils::setQuitHandler({});
    QuitSignals quitSignals;
    QObject::connect(&quitSignals, &QuitSignals::received, run->window(), &MainWindow::quitOnSignal);
    const std::optional<Typed> typed = startTyping(*run, text);
    if (!typed)
        return 3;
    KeepCommands commands(typed->edit, typed->chapter.id);
    say(QStringLiteral("chapter ") + typed->chapter.id);
    const int status = QCoreApplication::exec();
    ProcessEnd::setExitStatus(status);
    run->dropWindow();
    return status;
}

// Puts a book with the picture as its cover on the shelf and, once the worker pool is busy with it, closes the
// window as the writer does; the program's end is main()'s.
int cover(const QString &picture)
{
    agree();
    auto *run = new HostRun;
    AppUtils::setQuitHandler({});
    if (!waitFor([&] { return run->routes() == QStringList{QStringLiteral("mainPageDesktop")}; }))
        return 3;
    if (!await(BookHelper::insert(QStringLiteral("封面"), QStringLiteral("人"), QString(), picture, true, false)))
        return 2;
    if (!waitFor([&] {
            const auto *shown = run->window()->findChild<QWidget *>(QStringLiteral("bookCover"));
            return shown && shown->isVisible() && QThreadPool::globalInstance()->activeThreadCount() > 0;
        }))
        return 3;
    say(QStringLiteral("decoding"));
    // From the event loop, as the writer's close comes: a quit issued before it runs would be lost.
    QTimer::singleShot(0, run->window(), [run] { run->window()->close(); });
    const int status = QCoreApplication::exec();
    ProcessEnd::setExitStatus(status);
    run->dropWindow();
    return status;
}

// Starts and reports the message shown before the main window, "message <title>|<text>", or "none"; the
// window with it goes to the picture file.
int notice(const QString &picture)
{
    HostRun run;
    OvMessageDialog *dialog = nullptr;
    waitFor([&] {
        dialog = run.window()->findChild<OvMessageDialog *>();
        return (dialog && dialog->isVisible()) || run.routes() == QStringList{QStringLiteral("mainPageDesktop")};
    });
    if (!dialog) {
        say(QStringLiteral("none"));
        return 1;
    }
    const auto *text = dialog->findChild<QTextEdit *>(QStringLiteral("ovMessageText"));
    const QList<QLabel *> labels = dialog->findChildren<QLabel *>();
    say(QStringLiteral("message %1|%2")
            .arg(labels.isEmpty() ? QString() : labels.first()->text(), text ? text->toPlainText() : QString())
            .replace(QLatin1Char('\n'), QLatin1Char('/')));
    TestWindow::settle();
    run.window()->grab().save(picture);
    return 0;
}

} // namespace

int DurabilityChild::run(const QStringList &arguments)
{
    if (arguments.value(0) == QLatin1String("type"))
        return typeInto(arguments.value(1));
    if (arguments.value(0) == QLatin1String("verify"))
        return verify(arguments.value(1), arguments.value(2));
    if (arguments.value(0) == QLatin1String("keep"))
        return keep(arguments.value(1));
    if (arguments.value(0) == QLatin1String("notice"))
        return notice(arguments.value(1));
    if (arguments.value(0) == QLatin1String("cover"))
        return cover(arguments.value(1));
    return 64;
}
