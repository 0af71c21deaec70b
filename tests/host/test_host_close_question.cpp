#include "test_host_close_question.h"

#include <QApplication>
#include <QDir>
#include <QTest>

#include "core/database/app_db.h"
#include "core/database/article/article_dao.h"
#include "core/helper/article_close_guard.h"
#include "core/helper/article_helper.h"
#include "core/helper/article_save_queue.h"
#include "core/helper/article_save_status.h"
#include "core/setting/setting_utils.h"
#include "desktop/editor_page_desktop.h"
#include "host_run.h"
#include "main_window.h"
#include "pages/book_page/book_logic.h"
#include "pages/book_page/tag_logic.h"
#include "support/db_fault.h"
#include "support/test_env.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_navigator/ov_route.h"
#include "widgets/ov_text_field/ov_plain_text_edit.h"
#include "widgets/ov_text_field/ov_text_editing_controller.h"
#include "widgets/ov_text_field/ov_text_field.h"

namespace {

// How long the queue may take to try a failed text again by itself.
constexpr int retryWait = 60000;

// The program with a chapter open whose last text (a paste the disk has no room for) could not be stored, the caret
// after the paste in the body, which has the keys.
struct UnsavedChapter
{
    HostRun run;
    std::unique_ptr<DbFault> fault;
    QPointer<TagLogic> tab;
    QPointer<OvTextField> body;
    QString typed;
    int caret = 0;

    ~UnsavedChapter()
    {
        // What this run could not store goes with it before the room comes back, instead of being stored as the
        // program ends and said so in the next test's window.
        for (const QString &id : ArticleSaveQueue::pendingArticles())
            ArticleSaveQueue::discard(id);
    }

    bool open()
    {
        if (!QTest::qWaitFor([this] { return run.routes() == QStringList({"mainPageDesktop"}); }, 20000))
            return false;
        const std::optional<HostRun::StoredBook> library = HostRun::storeBook(QStringLiteral("第一章"));
        if (!library || !run.openEditor(library->book))
            return false;
        auto *page = qobject_cast<EditorPageDesktop *>(run.findInRoutes(QStringLiteral("editorPageDesktop")));
        if (!page || !page->bookLogic())
            return false;
        page->bookLogic()->openTabPage(*library->chapter, false);
        tab = page->bookLogic()->curTagLogic().value();
        if (!QTest::qWaitFor(
                [&] {
                    body = page->findChild<OvTextField *>(QStringLiteral("ovEditorText"));
                    return body && body->isVisible();
                },
                20000))
            return false;
        body->edit()->setFocus();
        fault = std::make_unique<DbFault>(DbFault::Kind::Full);
        if (!tab || !fault->isActive() || !QTest::qWaitFor([this] { return body->edit()->hasFocus(); }, 5000))
            return false;
        const QString paste = QStringLiteral("春眠不觉晓，处处闻啼鸟。").repeated(750);
        typed = QStringLiteral("　　开头") + paste + QStringLiteral("结尾");
        caret = int(typed.size()) - 2;
        tab->setText(OvTextValue{typed, caret, caret});
        return QTest::qWaitFor([this] { return tab->isUnsaved(); }, retryWait);
    }

    void askToClose(bool window)
    {
        if (window)
            QVERIFY(!run.window()->close());
        else
            tab->bookLogic()->closeTabAsked(tab->articleRow());
    }

    QWidget *question() const
    {
        QWidget *dialog = run.findInRoutes(QStringLiteral("ovChoiceDialog"));
        return dialog && dialog->isVisible() ? dialog : nullptr;
    }

    void shot(const QString &name) const
    {
        run.window()->grab().save(QDir(TestEnv::outputDir(QStringLiteral("host"))).filePath(name));
    }
};

} // namespace

void TestHostCloseQuestion::init()
{
    m_fixture = std::make_unique<ServerFixture>();
    await(SettingUtils::isAgreeAgreement().setValue(true));
}

void TestHostCloseQuestion::cleanup()
{
    for (const QString &id : ArticleSaveQueue::pendingArticles())
        ArticleSaveQueue::discard(id);
    await(SettingUtils::themeMode().setValue(ThemeMode::Light));
    m_fixture.reset();
}

void TestHostCloseQuestion::dismissedQuestionGivesTheKeysBack_data()
{
    QTest::addColumn<bool>("window");
    QTest::addColumn<bool>("escape");
    QTest::addColumn<bool>("dark");
    QTest::newRow("window, Escape") << true << true << false;
    QTest::newRow("window, a click beside it") << true << false << true;
    QTest::newRow("tab, Escape") << false << true << true;
    QTest::newRow("tab, a click beside it") << false << false << false;
}

// The writer keeps the chapter open: the next keys go on into the text, where the caret was.
void TestHostCloseQuestion::dismissedQuestionGivesTheKeysBack()
{
    QFETCH(bool, window);
    QFETCH(bool, escape);
    QFETCH(bool, dark);
    await(SettingUtils::themeMode().setValue(dark ? ThemeMode::Dark : ThemeMode::Light));
    UnsavedChapter f;
    QVERIFY(f.open());
    f.askToClose(window);
    QTRY_VERIFY_WITH_TIMEOUT(f.question(), 30000);
    const QPointer<QWidget> question = f.question();
    QVERIFY(!f.body->edit()->hasFocus());
    if (escape)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    else
        QTest::mouseClick(OvNavigator::routeOf(question), Qt::LeftButton, {}, QPoint(3, 3));
    QTRY_VERIFY(!question);

    QTRY_VERIFY(f.body->edit()->hasFocus());
    QCOMPARE(f.body->controller()->value().extent, f.caret);
    f.shot(QStringLiteral("close_question_dismissed_%1_%2.png")
               .arg(window ? QStringLiteral("window") : QStringLiteral("tab"))
               .arg(escape ? QStringLiteral("escape") : QStringLiteral("beside")));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
    QCOMPARE(f.tab->textController()->text(), QString(f.typed).insert(f.caret, u'x'));
    QCOMPARE(f.run.quitCount, 0);
    QVERIFY(f.tab);
    QVERIFY(f.tab->isUnsaved());
}

void TestHostCloseQuestion::questionGoesOnceTheTextIsStored_data()
{
    QTest::addColumn<bool>("window");
    QTest::newRow("window") << true;
    QTest::newRow("tab") << false;
}

// Room is made while the question is up: the queue's own retry stores the text, the question goes, and the close the
// writer asked for goes on.
void TestHostCloseQuestion::questionGoesOnceTheTextIsStored()
{
    QFETCH(bool, window);
    UnsavedChapter f;
    QVERIFY(f.open());
    const QString id = f.tab->articleId();
    f.askToClose(window);
    QTRY_VERIFY_WITH_TIMEOUT(f.question(), 30000);
    const QPointer<QWidget> question = f.question();
    f.fault.reset();
    QTRY_VERIFY_WITH_TIMEOUT(!question, retryWait);
    QVERIFY(!ArticleSaveStatus::instance().isUnsaved(id));
    if (window) {
        QTRY_COMPARE(f.run.quitCount, 1);
        QVERIFY(f.run.savesIdleAtQuit);
    } else {
        QTRY_VERIFY(!f.tab);
        QCOMPARE(f.run.quitCount, 0);
    }
    QVERIFY(!f.question());
    QCOMPARE(await(AppDb::articleDao().query(id))->text, f.typed);
}
