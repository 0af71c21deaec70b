#include "durability_child.h"

#include <cstdio>

#include <QApplication>
#include <QDeadlineTimer>
#include <QInputMethodEvent>
#include <QTest>

#include "core/helper/article_helper.h"
#include "core/helper/book_helper.h"
#include "core/logic/logic_utils.h"
#include "core/setting/setting_utils.h"
#include "core/setting/sp_utils.h"
#include "desktop/editor_page_desktop.h"
#include "host_run.h"
#include "main_window.h"
#include "pages/book_page/book_logic.h"
#include "pages/book_page/book_page.h"
#include "pages/book_page/tag_logic.h"
#include "pages/editor_page/ov_editor.h"
#include "support/test_env.h"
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

int typeInto(const QString &text)
{
    // The writer gave the consent at an earlier start.
    SpUtils::init();
    await(SettingUtils::isAgreeAgreement().setValue(true));
    HostRun run;
    // The database is open once the main window is there.
    if (!waitFor([&] { return run.routes() == QStringList{QStringLiteral("mainPageDesktop")}; }))
        return 3;
    const std::optional<Book> book
        = await(BookHelper::insert(QStringLiteral("耐久"), QStringLiteral("人"), QString(), QString(), false, false));
    if (!book)
        return 2;
    const std::optional<Article> chapter
        = await(ArticleHelper::insert(ArticleType::chapter, QStringLiteral("第一章"), book->id, QString(), false));
    if (!chapter)
        return 2;
    OvPlainTextEdit *edit = openChapter(run, *chapter);
    if (!edit)
        return 3;
    edit->setFocus();
    waitFor([&] { return edit->hasFocus(); });
    // Plain letters as key presses, everything else as input-method commits.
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
    say(QStringLiteral("chapter ") + chapter->id);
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

} // namespace

int DurabilityChild::run(const QStringList &arguments)
{
    if (arguments.value(0) == QLatin1String("type"))
        return typeInto(arguments.value(1));
    if (arguments.value(0) == QLatin1String("verify"))
        return verify(arguments.value(1), arguments.value(2));
    return 64;
}
