/*
 * Tests the recycle bin page, its logic and its recovery dialog in a real window over a database
 * built anew for each test. A fixed clock stands in for the current time, so days left and expiry
 * can be compared as exact numbers. Tests put rows in the bin with binRow, reload the list with
 * initList, then drive the page through its logic object or by mouse clicks. Results are read from
 * the list, from the database and from the recorded toasts. Work that the page starts by itself
 * runs asynchronously, so such results are waited for with QTRY macros or settle.
 */
#include <memory>

#include <QApplication>
#include <QDateTime>
#include <QScrollBar>
#include <QTest>

#include "core/database/app_db.h"
#include "core/database/sql_utils.h"
#include "core/helper/article_helper.h"
#include "core/helper/book_helper.h"
#include "core/helper/recycle_helper.h"
#include "core/helper/row_sql.h"
#include "core/logic/logic_registry.h"
#include "core/logic/logic_utils.h"
#include "core/setting/setting_utils.h"
#include "core/sync/sync_utils.h"
#include "core/utils/task_utils.h"
#include "core/utils/time_utils.h"
#include "pages/page_settle.h"
#include "pages/recycle_page/recovery_recycle_dialog.h"
#include "pages/recycle_page/recycle_page_desktop.h"
#include "pages/recycle_page/recycle_page_logic.h"
#include "support/db_fixture.h"
#include "support/recording_ui_bridge.h"
#include "support/test_window.h"
#include "widgets/kit_test_utils.h"
#include "widgets/ov_dialog/dialog_utils.h"
#include "widgets/ov_dialog/ov_confirm_dialog.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_text/ov_text.h"
#include "widgets/ov_text_field/ov_line_height_layout.h"
#include "widgets/ov_text_field/ov_plain_text_edit.h"
#include "widgets/ov_text_field/ov_text_field.h"

namespace {

// 2024-05-06 10:00 local time.
qint64 start()
{
    // Ten in the morning leaves room on both sides: a row deleted an hour earlier still falls on
    // the same calendar day, and local midnight lies ten hours back.
    return QDateTime(QDate(2024, 5, 6), QTime(10, 0)).toMSecsSinceEpoch();
}

using PageSettle::settle;

// Reduces rows to their names in list order, so that one comparison checks both which rows are
// there and their sequence.
QStringList names(const QList<Recycle> &rows)
{
    QStringList out;
    for (const Recycle &row : rows)
        out << row.name;
    return out;
}

} // namespace

class TestRecyclePage final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { KitTest::useFixedFont(); }
    void init();
    void cleanup();

    void rowsShowTheirDaysLeftOnTheSetClock();
    void selectionFollowsClicksAndTheAllBox();
    void coreDeletesReloadTheBin();
    void restoreActsOnTheRowsChosenWhenItOpened();
    void restoreReportsPartialFailureAndKeepsRows();
    void restoreGoesOnPastARowThatCannotBeWritten();
    void restoreIntoABookDeletedMeanwhileRestoresNothing();
    void restoreChecksItsChoices();
    void deleteAndEmptyTheBin();
    void pageShowsTheTable();
    void previewScrollsThroughALongText();

private:
    // A row deleted at the given time (the clock is put back afterwards).
    Recycle binRow(const QString &name, qint64 at, const QString &type = ArticleType::chapter);
    RecoveryRecycleDialog *openRecovery();

    // The members are released by hand in cleanup, in an order that matters there; the next init
    // fills them again.
    std::unique_ptr<DbFixture> m_db;
    std::unique_ptr<UiRecorder> m_ui;
    std::unique_ptr<TestWindow> m_window;
    SmallBook m_small;
    // The page lives in the navigator of m_window, not in this class. The pointer turns null once
    // the page is destroyed, for example when a test resets the window early.
    QPointer<RecyclePageDesktop> m_page;
};

// Qt Test calls this before each test function. The database comes first and the page last,
// because the page reads the bin as soon as it is shown.
void TestRecyclePage::init()
{
    m_db = std::make_unique<DbFixture>();
    // The clock is fixed before the small book is built, so whatever time its rows take from
    // TimeUtils is the same in each run.
    TimeUtils::setFixedNow(start());
    m_ui = std::make_unique<UiRecorder>();
    m_small = m_db->buildSmallBook();
    // Cleared after the fixture data is written, so a later true comes from what the test itself
    // did.
    SyncUtils::isNeedSync().set(false);
    m_window = std::make_unique<TestWindow>(QSize(1000, 700));
    m_page = new RecyclePageDesktop;
    m_window->navigator()->pushPage(m_page);
    TestWindow::settle();
    settle();
}

// Runs after each test, also after a failed one. The window goes first so that no widget is left
// using the logic objects, then the registry is emptied, and the database goes last because work
// still pending may need it until settle has run.
void TestRecyclePage::cleanup()
{
    m_window.reset();
    settle();
    LogicRegistry::instance().clear();
    settle();
    m_ui.reset();
    m_db.reset();
    // An empty clock takes away the fixed time, which would otherwise reach past this test.
    TimeUtils::setClock({});
}

// The deletion time is not an argument of the insert; it comes from the clock. So the clock is
// moved to the wanted moment for the insert and then set back to the value read at the start. The
// result is dereferenced unchecked, so the insert has to succeed.
Recycle TestRecyclePage::binRow(const QString &name, qint64 at, const QString &type)
{
    const qint64 now = TimeUtils::now();
    TimeUtils::setFixedNow(at);
    Article article;
    article.name = name;
    // The text starts with two full-width blanks as a paragraph indent; the restore test compares
    // it in full, so both places must change together.
    article.text = QStringLiteral("　　") + name + QStringLiteral("的正文");
    article.type = type;
    article.wordsNumText = 4;
    article.wordsNumAll = 6;
    const std::optional<Recycle> row = await(RecycleHelper::insert(article, QStringLiteral("旧书")));
    TimeUtils::setFixedNow(now);
    return *row;
}

// Opens the dialog for the rows selected at this moment and finds it in the window. With nothing
// selected the logic shows a toast and no dialog, and the result is null, so callers select rows
// first.
RecoveryRecycleDialog *TestRecyclePage::openRecovery()
{
    m_page->logic()->showRecoveryDialog();
    TestWindow::settle();
    settle();
    return m_window->window()->findChild<RecoveryRecycleDialog *>();
}

// Checks days left and expiry at their edges. Days are counted by calendar day and not by elapsed
// hours: a row deleted at 09:00 today has 30 left, and one deleted at 10:00 yesterday has 29.
void TestRecyclePage::rowsShowTheirDaysLeftOnTheSetClock()
{
    const qint64 day = RecycleHelper::oneDay;
    binRow(QStringLiteral("今天"), start() - 3600'000);
    binRow(QStringLiteral("昨天"), start() - day);
    // Deleted 30 days before today's midnight, a little after it: its last day.
    const qint64 midnight = TimeUtils::today();
    // The two rows lie one minute on either side of the limit, today's midnight less the retention
    // time. The one a minute after it is listed with 0 days left, the one a minute before it is
    // not listed.
    binRow(QStringLiteral("最后一天"), midnight - RecycleHelper::retention + 60'000);
    binRow(QStringLiteral("过期"), midnight - RecycleHelper::retention - 60'000);
    await(m_page->logic()->initList());
    const QList<Recycle> &rows = m_page->logic()->list().value();
    QCOMPARE(names(rows), (QStringList{QStringLiteral("今天"), QStringLiteral("昨天"), QStringLiteral("最后一天")}));
    QCOMPARE(RecycleHelper::getSurplusDays(rows.at(0)), 30);
    QCOMPARE(RecycleHelper::getSurplusDays(rows.at(1)), 29);
    QCOMPARE(RecycleHelper::getSurplusDays(rows.at(2)), 0);
    // After the next midnight the row in its last day is no longer listed.
    TimeUtils::setFixedNow(midnight + day + 1000);
    await(m_page->logic()->initList());
    QCOMPARE(names(m_page->logic()->list().value()), (QStringList{QStringLiteral("今天"), QStringLiteral("昨天")}));
    QCOMPARE(RecycleHelper::getSurplusDays(m_page->logic()->list().at(0)), 29);
}

// Walks the selection through its changes: checkRecycle adds a row or takes it away again,
// checkOnlyRecycle replaces the whole selection, and toggleCheckAll switches between all rows and
// none.
void TestRecyclePage::selectionFollowsClicksAndTheAllBox()
{
    RecyclePageLogic *logic = m_page->logic();
    // An empty list does not count as fully checked, even though no row is left unchecked;
    // otherwise the all box would appear ticked on an empty bin.
    QVERIFY(!logic->isCheckedAll());
    logic->toggleCheckAll();
    QVERIFY(logic->selection().isEmpty());
    const Recycle a = binRow(QStringLiteral("甲"), start() - 3000);
    const Recycle b = binRow(QStringLiteral("乙"), start() - 2000);
    const Recycle c = binRow(QStringLiteral("丙"), start() - 1000);
    await(logic->initList());
    logic->checkRecycle(a);
    logic->checkRecycle(b);
    QCOMPARE(names(logic->selection().value()), (QStringList{QStringLiteral("甲"), QStringLiteral("乙")}));
    logic->checkRecycle(a);
    QCOMPARE(names(logic->selection().value()), QStringList{QStringLiteral("乙")});
    logic->checkOnlyRecycle(c);
    QCOMPARE(names(logic->selection().value()), QStringList{QStringLiteral("丙")});
    // With one row of three selected, the first toggle completes the selection and does not clear
    // it; the second one clears it.
    logic->toggleCheckAll();
    QVERIFY(logic->isCheckedAll());
    logic->toggleCheckAll();
    QVERIFY(logic->selection().isEmpty());
    // A reload empties the selection.
    logic->checkRecycle(a);
    await(logic->initList());
    QVERIFY(logic->selection().isEmpty());
}

// Deletes a chapter through the core helper and not through the page, and expects the open page to
// show it without the test calling initList.
void TestRecyclePage::coreDeletesReloadTheBin()
{
    QVERIFY(m_page->logic()->list().isEmpty());
    QVERIFY(await(ArticleHelper::remove(m_small.chapters.at(0), true)));
    QTRY_COMPARE(names(m_page->logic()->list().value()), QStringList{m_small.chapters.at(0).name});
    // Without a registered bin the call does nothing.
    m_window.reset();
    settle();
    QVERIFY(!LogicUtils::find<RecyclePageLogic>());
    RecyclePageLogic::refreshData();
}

// The two rows have different types, chapter and note, and both are restored as relate: the type
// chosen in the dialog decides, not the one the row was deleted with.
void TestRecyclePage::restoreActsOnTheRowsChosenWhenItOpened()
{
    RecyclePageLogic *logic = m_page->logic();
    const Recycle a = binRow(QStringLiteral("甲"), start() - 3000);
    const Recycle b = binRow(QStringLiteral("乙"), start() - 2000, ArticleType::note);
    await(logic->initList());
    logic->checkOnlyRecycle(a);
    logic->checkRecycle(b);
    RecoveryRecycleDialog *dialog = openRecovery();
    QVERIFY(dialog);
    QCOMPARE(dialog->findChild<OvText *>(QStringLiteral("recoveryTitle"))->text(), QStringLiteral("恢复2项至"));
    // The dialog loads its books asynchronously, so a test has to wait for the one book before it
    // can choose index 0.
    QTRY_COMPARE(dialog->books().size(), 1);
    // The page's selection changes beneath the open dialog; the dialog keeps its own rows.
    logic->checkOnlyRecycle(a);
    dialog->chooseBook(0);
    dialog->type().set(ArticleType::relate);
    // The guard turns null when the dialog is deleted; the plain pointer would be left dangling
    // and could not be tested.
    QPointer<RecoveryRecycleDialog> guard(dialog);
    // A double click on "确定" restores once.
    TaskUtils::fireAndForget(dialog->confirm(), QStringLiteral("first confirm"));
    TaskUtils::fireAndForget(dialog->confirm(), QStringLiteral("second confirm"));
    QTRY_VERIFY(!guard);
    settle();
    QVERIFY(m_ui->log().contains(QStringLiteral("toast:恢复成功")));
    QCOMPARE(m_ui->log().count(QStringLiteral("toast:恢复成功")), 1);
    const QList<Article> relates = await(ArticleHelper::queryArticles(ArticleType::relate, m_small.book.id, QString()));
    QStringList relateNames;
    for (const Article &article : relates)
        relateNames << article.name;
    // Names are counted instead of comparing the whole list, because the book may hold other
    // entries of this type. A count of 2 would mean that the second confirm restored the row
    // again.
    QCOMPARE(relateNames.count(QStringLiteral("甲")), 1);
    QCOMPARE(relateNames.count(QStringLiteral("乙")), 1);
    // Placed last, outside every volume, with the row's text.
    QCOMPARE(relates.last().volumeId, QString());
    QCOMPARE(relates.last().text, QStringLiteral("　　乙的正文"));
    QTRY_VERIFY(logic->list().isEmpty());
    QVERIFY(SyncUtils::isNeedSync().value());
}

// Three rows are chosen and one disappears before the confirm, so two are restored and one is not.
// The toast has to state both numbers and must not claim full success.
void TestRecyclePage::restoreReportsPartialFailureAndKeepsRows()
{
    RecyclePageLogic *logic = m_page->logic();
    const Recycle a = binRow(QStringLiteral("甲"), start() - 3000);
    const Recycle b = binRow(QStringLiteral("乙"), start() - 2000);
    const Recycle c = binRow(QStringLiteral("丙"), start() - 1000);
    await(logic->initList());
    logic->toggleCheckAll();
    RecoveryRecycleDialog *dialog = openRecovery();
    QTRY_COMPARE(dialog->books().size(), 1);
    dialog->chooseBook(0);
    dialog->type().set(ArticleType::chapter);
    // One row leaves the bin (another screen, a sync) while the dialog is open.
    await(RecycleHelper::remove(b));
    await(dialog->confirm());
    settle();
    QVERIFY(!m_ui->log().contains(QStringLiteral("toast:恢复成功")));
    QVERIFY(m_ui->log().contains(QStringLiteral("toast:已恢复2项，1项未能恢复")));
    // The two remaining cases of the message are checked directly: none of 2 restored reads as
    // failure, 3 of 3 as success.
    QCOMPARE(RecoveryRecycleDialog::outcomeText(0, 2), QStringLiteral("恢复失败，请重试"));
    QCOMPARE(RecoveryRecycleDialog::outcomeText(3, 3), QStringLiteral("恢复成功"));
    Q_UNUSED(a);
    Q_UNUSED(c);
}

// A row whose write fails must not stop the ones after it. The failing row is the middle one of
// three, so there is one row before it and one after it that both have to arrive.
void TestRecyclePage::restoreGoesOnPastARowThatCannotBeWritten()
{
    RecyclePageLogic *logic = m_page->logic();
    binRow(QStringLiteral("甲"), start() - 3000);
    binRow(QStringLiteral("乙"), start() - 2000);
    binRow(QStringLiteral("丙"), start() - 1000);
    await(logic->initList());
    logic->toggleCheckAll();
    // The database refuses the middle row's article, as a full disk or a damaged file would.
    await(AppDb::run([](QSqlDatabase &db) {
        SqlUtils::exec(db,
            QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON tb_article WHEN NEW.name = '乙' "
                           "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"));
    }));
    RecoveryRecycleDialog *dialog = openRecovery();
    QTRY_COMPARE(dialog->books().size(), 1);
    dialog->chooseBook(0);
    dialog->type().set(ArticleType::chapter);
    QPointer<RecoveryRecycleDialog> guard(dialog);
    await(dialog->confirm());
    settle();
    QVERIFY2(m_ui->log().contains(QStringLiteral("toast:已恢复2项，1项未能恢复")), qPrintable(m_ui->log().join(u'|')));
    // The dialog is done, and the bin shows the row that stayed.
    QTRY_VERIFY(!guard || !guard->isRestoring());
    QTRY_VERIFY(!guard);
    QTRY_COMPARE(names(logic->list().value()), QStringList{QStringLiteral("乙")});
    const QList<Article> chapters
        = await(ArticleHelper::queryArticles(ArticleType::chapter, m_small.book.id, QString()));
    QStringList restored;
    for (const Article &article : chapters)
        restored << article.name;
    QVERIFY(restored.contains(QStringLiteral("甲")));
    QVERIFY(restored.contains(QStringLiteral("丙")));
    QVERIFY(!restored.contains(QStringLiteral("乙")));
}

// The book is chosen first and deleted afterwards, so the dialog holds a choice that was valid
// when made. The restore has to notice this at confirm time and leave the row in the bin.
void TestRecyclePage::restoreIntoABookDeletedMeanwhileRestoresNothing()
{
    RecyclePageLogic *logic = m_page->logic();
    binRow(QStringLiteral("甲"), start() - 3000);
    await(logic->initList());
    logic->toggleCheckAll();
    RecoveryRecycleDialog *dialog = openRecovery();
    QTRY_COMPARE(dialog->books().size(), 1);
    dialog->chooseBook(0);
    dialog->type().set(ArticleType::chapter);
    await(BookHelper::remove(m_small.book));
    settle();
    // Taken before the confirm, since a restore that went through would delete the dialog and a
    // pointer read afterwards would tell nothing.
    QPointer<RecoveryRecycleDialog> guard(dialog);
    await(dialog->confirm());
    settle();
    QVERIFY(m_ui->log().contains(QStringLiteral("toast:作品不存在，请重新选择")));
    QVERIFY(!m_ui->log().contains(QStringLiteral("toast:恢复成功")));
    // The dialog stays, with no book chosen and the deleted book gone from its list.
    QVERIFY(guard);
    QVERIFY(!dialog->chosenBook().value());
    QTRY_VERIFY(dialog->books().isEmpty());
    // Tests for this one name and not for the whole bin, because deleting the book may have put
    // rows of its own there.
    QVERIFY(names(await(RecycleHelper::queryAll())).contains(QStringLiteral("甲")));
}

// Covers the refusals in the order a user meets them: no rows selected, then no book, then no
// type. Each one gives its own toast, and the row is still in the bin at the end.
void TestRecyclePage::restoreChecksItsChoices()
{
    RecyclePageLogic *logic = m_page->logic();
    logic->showRecoveryDialog();
    logic->showDeleteDialog();
    QCOMPARE(m_ui->log(), (QStringList{QStringLiteral("toast:请先选择"), QStringLiteral("toast:请先选择")}));
    binRow(QStringLiteral("甲"), start() - 3000);
    await(logic->initList());
    logic->toggleCheckAll();
    RecoveryRecycleDialog *dialog = openRecovery();
    // Nothing is chosen yet, so the missing book is reported although the type is missing too; the
    // book is checked first.
    await(dialog->confirm());
    QCOMPARE(m_ui->log().last(), QStringLiteral("toast:请选择作品"));
    QTRY_COMPARE(dialog->books().size(), 1);
    dialog->chooseBook(0);
    await(dialog->confirm());
    QCOMPARE(m_ui->log().last(), QStringLiteral("toast:请选择类型"));
    QCOMPARE(await(RecycleHelper::queryAll()).size(), 1);
}

// Deletes one chosen row and then empties the bin through its dialog. Both have to raise the sync
// flag, and emptying has to reach rows that the list does not show.
void TestRecyclePage::deleteAndEmptyTheBin()
{
    RecyclePageLogic *logic = m_page->logic();
    const Recycle a = binRow(QStringLiteral("甲"), start() - 3000);
    binRow(QStringLiteral("乙"), start() - 2000);
    // Older than 30 days and not yet purged: emptying the bin takes it too.
    binRow(QStringLiteral("旧"), TimeUtils::today() - RecycleHelper::retention - 5 * RecycleHelper::oneDay);
    await(logic->initList());
    logic->checkOnlyRecycle(a);
    await(logic->deleteCheckedRecycles());
    QCOMPARE(names(logic->list().value()), QStringList{QStringLiteral("乙")});
    QVERIFY(SyncUtils::isNeedSync().value());
    // Lowered again so that the check at the end proves emptying the bin raises it, not the
    // earlier delete.
    SyncUtils::isNeedSync().set(false);
    RecyclePageLogic::showClearDialog();
    TestWindow::settle();
    auto *confirm = m_window->window()->findChild<QWidget *>(QStringLiteral("ovDialogConfirmButton"));
    QVERIFY(confirm);
    QTest::mouseClick(confirm, Qt::LeftButton, {}, confirm->rect().center());
    QTRY_VERIFY(logic->list().isEmpty());
    settle();
    // Reads the table itself and not the list, which would hide the expired row anyway. Rows may
    // remain stored, but those that do have to carry the deleted mark, which is what a later sync
    // can pass on.
    const QList<Recycle> stored
        = await(AppDb::run([](QSqlDatabase &db) { return RowSql::select<Recycle>(db, QString()); }));
    for (const Recycle &row : stored)
        QVERIFY2(row.isDeleted(), qPrintable(row.name));
    QVERIFY(SyncUtils::isNeedSync().value());
}

// Goes through the page as a user sees it, with real mouse clicks and a picture at each stage in
// both themes. The two numbers of the counter are the selected and the listed rows, so one click
// on two rows turns 0 / 0 into 1 / 2.
void TestRecyclePage::pageShowsTheTable()
{
    QVERIFY(m_window->window()->findChild<OvText *>(QStringLiteral("recycleEmpty")));
    QCOMPARE(
        m_window->window()->findChild<OvText *>(QStringLiteral("recycleCount"))->text(), QStringLiteral("已选 0 / 0"));
    const Recycle a = binRow(QStringLiteral("第一章 开端"), start() - 3000);
    binRow(QStringLiteral("人物小传"), start() - RecycleHelper::oneDay, ArticleType::relate);
    await(m_page->logic()->initList());
    TestWindow::settle();
    // Each row widget carries the id of its bin row in its object name, so a row can be found
    // without relying on its position.
    QWidget *row = m_window->window()->findChild<QWidget *>(QStringLiteral("recycleRow_") + a.id);
    QVERIFY(row);
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() / 2, row->height() / 2));
    TestWindow::settle();
    QCOMPARE(names(m_page->logic()->selection().value()), QStringList{a.name});
    QCOMPARE(
        m_window->window()->findChild<OvText *>(QStringLiteral("recycleCount"))->text(), QStringLiteral("已选 1 / 2"));
    QCOMPARE(
        m_window->window()->findChild<OvText *>(QStringLiteral("recycleRestore"))->text(), QStringLiteral("恢复1项"));
    KitTest::grab(m_window->window(), QStringLiteral("recycle_page"), QStringLiteral("recycle_light"));
    RecoveryRecycleDialog *dialog = openRecovery();
    QTRY_COMPARE(dialog->books().size(), 1);
    // A click on the mark of a choice chooses it.
    auto *relate = dialog->findChild<QWidget *>(QStringLiteral("recoveryType_relate"));
    QVERIFY(relate);
    // Five pixels from the left edge lands on the mark and not on the label beside it.
    QTest::mouseClick(relate, Qt::LeftButton, {}, QPoint(5, relate->height() / 2));
    QCOMPARE(dialog->type().value(), ArticleType::relate);
    TestWindow::settle();
    KitTest::grab(m_window->window(), QStringLiteral("recycle_page"), QStringLiteral("recovery_light"));
    await(SettingUtils::themeMode().setValue(ThemeMode::Dark));
    TestWindow::settle();
    KitTest::grab(m_window->window(), QStringLiteral("recycle_page"), QStringLiteral("recovery_dark"));
    DialogUtils::close(dialog);
    TestWindow::settle();
    KitTest::grab(m_window->window(), QStringLiteral("recycle_page"), QStringLiteral("recycle_dark"));
    // The theme is a setting and not part of the window, so it is put back for whatever runs next.
    await(SettingUtils::themeMode().setValue(ThemeMode::Light));
}

// The preview of a deleted chapter of 300,000 characters in one paragraph shows it in the editor's read-only field:
// only the lines near the view are laid out, and it scrolls to the text's last characters. The whole text laid out
// in one dialog paragraph took seconds, and a 50 MB row never opened.
void TestRecyclePage::previewScrollsThroughALongText()
{
    QString text = QStringLiteral("　　");
    // Starts at 2 characters and adds 15 at a time, so it stops after 20,000 rounds at 300,002;
    // the three closing characters make 300,005.
    while (text.size() < 300'000)
        text += QStringLiteral("江面上只剩一盏孤灯，随波起伏。");
    text += QStringLiteral("全文完");
    Recycle row = binRow(QStringLiteral("长章"), start() - 3000);
    // Only the copy in memory gets the long text; the stored row keeps its short one. The preview
    // therefore has to show the row it is handed and not read it again.
    row.text = text;
    m_page->logic()->showPreviewDialog(row);
    TestWindow::settle();
    auto *dialog = m_window->window()->findChild<OvConfirmDialog *>();
    QVERIFY(dialog);
    auto *field = dialog->findChild<OvTextField *>();
    QVERIFY(field);
    OvPlainTextEdit *edit = field->edit();
    QCOMPARE(field->controller()->text(), text);
    QVERIFY(edit->isReadOnly());
    QVERIFY(edit->height() > 100);
    const OvLineHeightLayout *layout = field->controller()->layout();
    // Fewer than 20,000 of the 300,005 characters may have been laid out, under 7 percent. The
    // message prints the real count when the limit is broken.
    QVERIFY2(layout->laidOutCharacters() < 20'000, qPrintable(QString::number(layout->laidOutCharacters())));
    KitTest::grab(m_window->window(), QStringLiteral("recycle_page"), QStringLiteral("preview_long_top"));

    // Down to the end: the range grows as the pieces on the way are laid out, so the bar is pulled down again
    // until the last characters show.
    QScrollBar *bar = edit->verticalScrollBar();
    // Each try moves the bar to the maximum known so far and lets the layout catch up. It succeeds
    // when the end of the visible range equals the text length, meaning the last character is in
    // view.
    QTRY_VERIFY([&] {
        bar->setValue(bar->maximum());
        TestWindow::settle();
        return edit->visibleRange().second == text.size();
    }());
    // Jumping to the end may lay out more pieces, but the total has to stay below 40,000; laying
    // out everything passed on the way would go far beyond it.
    QVERIFY2(layout->laidOutCharacters() < 40'000, qPrintable(QString::number(layout->laidOutCharacters())));
    KitTest::grab(m_window->window(), QStringLiteral("recycle_page"), QStringLiteral("preview_long_end"));

    // A short text gives a dialog as tall as its lines.
    const QPointer<OvConfirmDialog> closed = dialog;
    DialogUtils::close(dialog);
    // The old dialog has to be gone before the next one is looked up, or findChild could return
    // the old one again.
    QTRY_VERIFY(!closed);
    row.text = QStringLiteral("　　短短一句。");
    m_page->logic()->showPreviewDialog(row);
    TestWindow::settle();
    dialog = m_window->window()->findChild<OvConfirmDialog *>();
    QVERIFY(dialog);
    auto *message = dialog->findChild<QWidget *>(QStringLiteral("ovConfirmMessage"));
    const qreal pitch = dialog->findChild<OvTextField *>()->linePitch();
    // At least one line pitch and less than two means exactly one line of text, with no room kept
    // from the long preview.
    QVERIFY(message->height() >= pitch && message->height() < 2 * pitch);
    QVERIFY(!dialog->findChild<OvTextField *>()->edit()->verticalScrollBar()->isVisible());
    KitTest::grab(m_window->window(), QStringLiteral("recycle_page"), QStringLiteral("preview_short"));
}

QTEST_MAIN(TestRecyclePage)
#include "test_recycle_page.moc"
