/*
 * Tests the version history of a chapter: which saves keep a version, how the list numbers them,
 * and how one is restored into the open tab. HistoryPageLogic is tested on its own first, then the
 * page is driven by clicks through to its question dialog. Each test starts with a new BookFixture
 * and the first of its small book's chapters, and saveLater moves the test clock on so that a save
 * keeps a version. Lists load asynchronously, so tests settle or poll before they compare them.
 */
#include <memory>

#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QTest>

#include "core/helper/history_helper.h"
#include "core/setting/setting_utils.h"
#include "pages/book_fixture.h"
#include "pages/history_page/history_page.h"
#include "pages/history_page/history_page_logic.h"
#include "support/test_window.h"
#include "widgets/kit_test_utils.h"
#include "widgets/ov_dialog/ov_confirm_dialog.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_text/ov_text.h"
#include "widgets/ov_text_field/ov_line_height_layout.h"
#include "widgets/ov_text_field/ov_plain_text_edit.h"
#include "widgets/ov_text_field/ov_text_editing_controller.h"
#include "widgets/ov_text_field/ov_text_field.h"

class TestHistoryPage final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { KitTest::useFixedFont(); }
    void init();
    void cleanup();

    void versionsAreNumberedNewestHighest();
    void listReloadsOnlyWhenASaveTookASnapshot();
    void restoreIsOneUndoStepOfTheOpenTab();
    void restoreLeavesAnotherChapterAlone();
    void deletedVersionLeavesTheList();
    void pageShowsTheVersionsAndRestoresFromTheQuestion();
    void longVersionIsShownLayingOutOnlyWhatShows();

private:
    // Saves the chapter's text far enough apart that each save keeps the text before it as a version.
    void saveLater(const QString &text);

    std::unique_ptr<BookFixture> m_f;
    // A copy taken in init. Later saves do not change its text, so tests use its id and query the
    // chapter again when they need the current text.
    Article m_chapter;
};

void TestHistoryPage::init()
{
    m_f = std::make_unique<BookFixture>();
    m_chapter = m_f->small.chapters.first();
}

void TestHistoryPage::cleanup()
{
    m_f.reset();
}

void TestHistoryPage::saveLater(const QString &text)
{
    // The extra 1000 puts the save clearly past the interval and not on its edge.
    TimeUtils::advance(HistoryHelper::snapshotInterval + 1000);
    await(ArticleHelper::updateText(m_chapter.id, text));
    // The write may still be pending after updateText; flushing completes it, so the version
    // exists when saveLater returns.
    await(ArticleHelper::flushPendingSaves());
}

void TestHistoryPage::versionsAreNumberedNewestHighest()
{
    HistoryPageLogic empty(m_chapter.id);
    BookFixture::settle();
    QVERIFY(empty.versions().isEmpty());
    saveLater(QStringLiteral("　　一"));
    saveLater(QStringLiteral("　　二"));
    saveLater(QStringLiteral("　　三"));
    saveLater(QStringLiteral("　　四"));
    HistoryPageLogic logic(m_chapter.id);
    BookFixture::settle();
    // The first save kept the chapter's starting text; each later one the text before it.
    QCOMPARE(logic.versions().size(), 4);
    QCOMPARE(logic.versions().at(0).text, QStringLiteral("　　三"));
    // The list runs from newest to oldest and the number is its size minus the index: 4 - 0 = 4
    // for the newest, 4 - 3 = 1 for the oldest.
    QCOMPARE(logic.versionNumber(0), 4);
    QCOMPARE(logic.versionNumber(3), 1);
    saveLater(QStringLiteral("　　五"));
    QTRY_COMPARE(logic.versions().size(), 5);
    QCOMPARE(logic.versions().at(0).text, QStringLiteral("　　四"));
    QCOMPARE(logic.versionNumber(0), 5);
    // A new version pushes the others down but does not renumber them: this one moves from index 0
    // to 1 and stays number 4, as 5 - 1 = 4.
    QCOMPARE(logic.versions().at(1).text, QStringLiteral("　　三"));
    QCOMPARE(logic.versionNumber(1), 4);
}

void TestHistoryPage::listReloadsOnlyWhenASaveTookASnapshot()
{
    saveLater(QStringLiteral("　　起"));
    HistoryPageLogic logic(m_chapter.id);
    BookFixture::settle();
    const qsizetype before = logic.versions().size();
    int loads = 0;
    // Counts the change signals of the list, which stand for its reloads.
    connect(&logic.versions(), &ObservableBase::changed, &logic, [&loads] { ++loads; });
    // Typing: saves within the interval keep no version, and the list is not read again.
    for (int i = 0; i < 5; ++i) {
        // The five steps add up to 5000, which has to stay below the snapshot interval for this
        // part to hold.
        TimeUtils::advance(1000);
        await(ArticleHelper::updateText(m_chapter.id, QStringLiteral("　　起") + QString(i + 1, QChar(u'字'))));
    }
    await(ArticleHelper::flushPendingSaves());
    BookFixture::settle();
    QCOMPARE(loads, 0);
    // Another chapter's version does not reload this list either.
    TimeUtils::advance(HistoryHelper::snapshotInterval + 1000);
    await(ArticleHelper::updateText(m_f->small.chapters.at(1).id, QStringLiteral("　　别处")));
    await(ArticleHelper::flushPendingSaves());
    BookFixture::settle();
    QCOMPARE(loads, 0);
    saveLater(QStringLiteral("　　承"));
    QTRY_COMPARE(loads, 1);
    // One reload must bring exactly one more version, so the typing above left none behind.
    QCOMPARE(logic.versions().size(), before + 1);
}

void TestHistoryPage::restoreIsOneUndoStepOfTheOpenTab()
{
    saveLater(QStringLiteral("　　旧的文字"));
    // Queries the chapter again because m_chapter still has the text from before the save.
    const Article current = *await(ArticleHelper::queryById(m_chapter.id));
    m_f->logic->openTabPage(current, true);
    TagLogic *tab = m_f->logic->curTagLogic().value();
    QVERIFY(tab);
    // Gives the tab a text that differs from both the stored and the restored one, so the undo
    // below can be told apart from a reload.
    tab->setText(OvTextValue{QStringLiteral("　　新的文字")});
    HistoryPageLogic logic(m_chapter.id);
    logic.recovery(QStringLiteral("　　恢复的文字"));
    QCOMPARE(tab->textController()->text(), QStringLiteral("　　恢复的文字"));
    QCOMPARE(m_f->ui.log().last(), QStringLiteral("toast:恢复成功"));
    // A single undo must bring back the whole text from before the restore.
    tab->undo();
    QCOMPARE(tab->textController()->text(), QStringLiteral("　　新的文字"));
    // The stored text is only compared once the tab's saves are done; it must be the undone text
    // and not the restored one.
    await(tab->waitForSaves());
    QCOMPARE(BookFixture::stored<Article>(m_chapter.id)->text, QStringLiteral("　　新的文字"));
}

void TestHistoryPage::restoreLeavesAnotherChapterAlone()
{
    HistoryPageLogic logic(m_chapter.id);
    // No tab open.
    logic.recovery(QStringLiteral("　　甲"));
    const Article other = m_f->small.chapters.at(1);
    m_f->logic->openTabPage(other, true);
    TagLogic *tab = m_f->logic->curTagLogic().value();
    const QString before = tab->textController()->text();
    logic.recovery(QStringLiteral("　　甲"));
    QCOMPARE(tab->textController()->text(), before);
    // An empty log covers both calls: neither without a tab nor with another chapter's tab open
    // may a success message appear.
    QVERIFY(m_f->ui.log().isEmpty());
}

void TestHistoryPage::deletedVersionLeavesTheList()
{
    saveLater(QStringLiteral("　　一"));
    saveLater(QStringLiteral("　　二"));
    HistoryPageLogic logic(m_chapter.id);
    BookFixture::settle();
    QCOMPARE(logic.versions().size(), 2);
    // Kept as a copy, because the list it comes from changes when the version is removed.
    const History newest = logic.versions().at(0);
    await(logic.remove(newest));
    // Compared without polling, so the list must already be shorter when the awaited removal ends.
    QCOMPARE(logic.versions().size(), 1);
    QVERIFY(logic.versions().at(0).id != newest.id);
    // Numbers are counted from the list as it stands, so the version left over is number 1.
    QCOMPARE(logic.versionNumber(0), 1);
}

void TestHistoryPage::pageShowsTheVersionsAndRestoresFromTheQuestion()
{
    saveLater(QStringLiteral("　　第一稿：夜色深沉。"));
    saveLater(QStringLiteral("　　第二稿：夜色深沉，风起了。"));
    saveLater(QStringLiteral("　　第三稿：夜色深沉，风起了，灯灭了。"));
    const Article current = *await(ArticleHelper::queryById(m_chapter.id));
    m_f->logic->openTabPage(current, true);
    TagLogic *tab = m_f->logic->curTagLogic().value();
    for (const ThemeMode mode : {ThemeMode::Light, ThemeMode::Dark}) {
        await(SettingUtils::themeMode().setValue(mode));
        // Each theme gets its own window, made after the mode is set and destroyed at the end of
        // its pass, while the open tab lives on in the fixture.
        TestWindow window(QSize(360, 520));
        auto *page = new HistoryPage(m_chapter.id);
        window.navigator()->pushPage(page);
        TestWindow::settle();
        // Settles three times: the page has to appear, then its versions load, then the new rows
        // are laid out.
        BookFixture::settle();
        TestWindow::settle();
        QStringList titles;
        for (OvText *title : page->findChildren<OvText *>(QStringLiteral("historyTitle")))
            titles << title->text();
        QCOMPARE(titles, (QStringList{QStringLiteral("版本3"), QStringLiteral("版本2"), QStringLiteral("版本1")}));
        const QString info = page->findChildren<OvText *>(QStringLiteral("historyInfo")).first()->text();
        QVERIFY2(info.endsWith(QStringLiteral("字")), qPrintable(info));
        KitTest::grab(window.window(), QStringLiteral("history_page"),
            mode == ThemeMode::Dark ? QStringLiteral("history_dark") : QStringLiteral("history_light"));
        // The dark pass ends after its picture; the question and the restore are only tried in
        // light mode.
        if (mode == ThemeMode::Dark)
            continue;
        // Row 1 is version 2. The first save kept the starting text as version 1 and the second
        // kept the first draft, so this row restores the first draft.
        QWidget *row = page->findChildren<QWidget *>(QStringLiteral("historyRow")).at(1);
        QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
        TestWindow::settle();
        KitTest::grab(window.window(), QStringLiteral("history_page"), QStringLiteral("history_question"));
        // The dialog is searched from the window, since it need not be a child of the page.
        auto *confirm = window.window()->findChild<QWidget *>(QStringLiteral("ovDialogConfirmButton"));
        QVERIFY(confirm);
        QTest::mouseClick(confirm, Qt::LeftButton, {}, confirm->rect().center());
        TestWindow::settle();
        QCOMPARE(tab->textController()->text(), QStringLiteral("　　第一稿：夜色深沉。"));
    }
    // The loop ends in dark mode, so light is set again before the test returns.
    await(SettingUtils::themeMode().setValue(ThemeMode::Light));
}

// A version of 300,000 characters in one paragraph is shown in the editor's read-only field: only the lines near the
// view are laid out, the text can be selected and copied, and it is restored whole. In one dialog paragraph it was
// laid out whole on opening, seconds at a million characters.
void TestHistoryPage::longVersionIsShownLayingOutOnlyWhatShows()
{
    QString text = QStringLiteral("　　");
    // The sentence has 15 characters. Starting from 2, it is added 20,000 times, giving 300,002,
    // and the ending below makes it 300,005.
    while (text.size() < 300'000)
        text += QStringLiteral("江面上只剩一盏孤灯，随波起伏。");
    // An ending that occurs nowhere else, so a text cut short cannot pass as whole.
    text += QStringLiteral("全文完");
    saveLater(text);
    // This second save turns the long text into the newest version, which is why the first row is
    // clicked below.
    saveLater(QStringLiteral("　　短短一句。"));
    m_f->logic->openTabPage(*await(ArticleHelper::queryById(m_chapter.id)), true);
    TagLogic *tab = m_f->logic->curTagLogic().value();
    TestWindow window(QSize(360, 520));
    auto *page = new HistoryPage(m_chapter.id);
    window.navigator()->pushPage(page);
    TestWindow::settle();
    BookFixture::settle();
    TestWindow::settle();
    QWidget *row = page->findChildren<QWidget *>(QStringLiteral("historyRow")).first();
    QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
    TestWindow::settle();
    auto *dialog = window.window()->findChild<OvConfirmDialog *>();
    QVERIFY(dialog);
    auto *field = dialog->findChild<OvTextField *>();
    QVERIFY(field);
    QCOMPARE(field->controller()->text(), text);
    OvPlainTextEdit *edit = field->edit();
    QVERIFY(edit->isReadOnly());
    QVERIFY(edit->height() > 100);
    const OvLineHeightLayout *layout = field->controller()->layout();
    // Fewer than 20,000 of the 300,005 characters may be laid out, although the controller holds
    // the complete text.
    QVERIFY2(layout->laidOutCharacters() < 20'000, qPrintable(QString::number(layout->laidOutCharacters())));
    KitTest::grab(window.window(), QStringLiteral("history_page"), QStringLiteral("history_long_version"));

    // A click in it stays where it is; a drag selects what it passes, and the keys copy it.
    const QPoint from = edit->viewport()->rect().center() - QPoint(50, 0);
    const QPoint to = from + QPoint(100, 0);
    QTest::mousePress(edit->viewport(), Qt::LeftButton, {}, from);
    // Built by hand so that it names no button of its own but lists the left one as held, which
    // makes the move a drag.
    QMouseEvent move(QEvent::MouseMove, to, edit->viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(edit->viewport(), &move);
    QTest::mouseRelease(edit->viewport(), Qt::LeftButton, {}, to);
    // The visible range still begins at 0, so clicking and dragging did not scroll the text.
    QVERIFY(edit->visibleRange().first == 0);
    const OvTextValue selected = field->controller()->value();
    QVERIFY(selected.end() > selected.start());
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    // The clipboard must match the slice of the original text that the selection covers.
    QCOMPARE(QApplication::clipboard()->text(), text.mid(selected.start(), selected.end() - selected.start()));

    auto *confirm = window.window()->findChild<QWidget *>(QStringLiteral("ovDialogConfirmButton"));
    QTest::mouseClick(confirm, Qt::LeftButton, {}, confirm->rect().center());
    TestWindow::settle();
    QCOMPARE(tab->textController()->text(), text);
}

QTEST_MAIN(TestHistoryPage)
#include "test_history_page.moc"
