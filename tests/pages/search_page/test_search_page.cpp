/*
 * Tests the search in three layers: the stored history of keys, the logic that queries the
 * database and builds grouped results, and the search dialog itself. Each test gets a new database
 * holding one small book and adds the texts it wants to find. Most tests build a SearchPageLogic
 * of their own and await search, or onTapSearch where the history and the switch between history
 * and results matter. The order of overlapping searches is checked by starting them without
 * waiting or by holding up the database thread. The last test types, searches and clicks in a real
 * window.
 */
#include <memory>

#include <QApplication>
#include <QDateTime>
#include <QSemaphore>
#include <QTest>

#include "core/database/app_db.h"
#include "core/database/sql_utils.h"
#include "core/helper/article_helper.h"
#include "core/helper/book_helper.h"
#include "core/helper/volume_helper.h"
#include "core/logic/logic_registry.h"
#include "core/setting/setting_utils.h"
#include "core/setting/sp_utils.h"
#include "core/utils/history_utils.h"
#include "core/utils/task_utils.h"
#include "core/utils/time_utils.h"
#include "pages/book_page/book_page.h"
#include "pages/page_settle.h"
#include "pages/search_page/search_page.h"
#include "pages/search_page/search_page_logic.h"
#include "pages/search_page/span_label.h"
#include "support/db_fixture.h"
#include "support/recording_ui_bridge.h"
#include "support/test_window.h"
#include "widgets/kit_test_utils.h"
#include "widgets/ov_text/ov_text.h"
#include "widgets/ov_text_field/ov_text_editing_controller.h"
#include "widgets/ov_text_field/ov_text_field.h"

namespace {

using PageSettle::settle;

// Adds an article in two steps, since the insert takes no text. The returned value dates from
// before the text was written, so callers use its id and not its text. Without a volume id the
// article stands outside every volume.
Article addArticle(const Book &book, const QString &type, const QString &name, const QString &text,
    const QString &volumeId = QString())
{
    const Article article = *await(ArticleHelper::insert(type, name, book.id, volumeId, false));
    await(ArticleHelper::updateText(article.id, text));
    return article;
}

// Reduces hits to their titles in result order, so that one comparison covers both content and
// sequence.
QStringList titles(const QList<ArticleSearchResult> &hits)
{
    QStringList out;
    for (const ArticleSearchResult &hit : hits)
        out << hit.title;
    return out;
}

// Sets the flag once the search has run to its end, also when its result was dropped; a search
// that throws leaves it false. The key and the flag are taken by value because the coroutine goes
// on after the caller's statement ends, while the logic object has to outlive it.
QCoro::Task<> searchThenMark(SearchPageLogic *logic, QString key, std::shared_ptr<bool> done)
{
    co_await logic->search(key);
    *done = true;
}

} // namespace

class TestSearchPage final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { KitTest::useFixedFont(); }
    void init();
    void cleanup();

    void historyKeepsEachKeyOnceNewestFirst();
    void snippetStartsAtTheFirstExactHit_data();
    void snippetStartsAtTheFirstExactHit();
    void keyIsOnlyEverAValue_data();
    void keyIsOnlyEverAValue();
    void resultsCarryTheirPlaceAndOrder();
    void eachGroupStopsAt200();
    void theKeySubmittedLastDecidesWhatIsShown();
    void emptySubmitShowsTheHistoryAgain();
    void longKeysAreCutAndFailuresEndTheSearch();
    void inBookSearchListsNoBooks();
    void screenMarksTheKeyAndOpensAFoundChapter();

private:
    std::unique_ptr<DbFixture> m_db;
    std::unique_ptr<UiRecorder> m_ui;
    SmallBook m_small;
};

void TestSearchPage::init()
{
    m_db = std::make_unique<DbFixture>();
    m_ui = std::make_unique<UiRecorder>();
    m_small = m_db->buildSmallBook();
}

// Pending tasks are settled first, while the database still exists, and once more after the logic
// objects are cleared. The database is released last.
void TestSearchPage::cleanup()
{
    settle();
    // The opener set by the screen test holds a reference to a list local to that test, so it must
    // not stay behind.
    BookPage::setEditorOpener({});
    LogicRegistry::instance().clear();
    settle();
    m_ui.reset();
    m_db.reset();
}

// Adding a key that is already there moves it to the front. Of the blank inputs the empty key is
// dropped, while two spaces count as a key of their own.
void TestSearchPage::historyKeepsEachKeyOnceNewestFirst()
{
    QVERIFY(HistoryUtils::getList().isEmpty());
    await(HistoryUtils::add(QStringLiteral("甲")));
    await(HistoryUtils::add(QStringLiteral("乙")));
    await(HistoryUtils::add(QStringLiteral("甲")));
    await(HistoryUtils::add(QString()));
    await(HistoryUtils::add(QStringLiteral("  ")));
    QCOMPARE(HistoryUtils::getList(), (QStringList{QStringLiteral("  "), QStringLiteral("甲"), QStringLiteral("乙")}));
    // The history is stored as one string with a ";" before each key, so the separator cannot be
    // told apart from a ";" inside a key.
    QCOMPARE(SpUtils::getString(QStringLiteral("historyTypeSearch"), QString()), QStringLiteral(";  ;甲;乙"));
    // A key holding ";" comes back as its pieces.
    await(HistoryUtils::add(QStringLiteral("丙;乙")));
    // The added key is compared as a whole, so it does not match the older "乙". That one stays,
    // and after splitting the name appears twice among five entries.
    QCOMPARE(HistoryUtils::getList(),
        (QStringList{QStringLiteral("丙"), QStringLiteral("乙"), QStringLiteral("  "), QStringLiteral("甲"),
            QStringLiteral("乙")}));
    SearchPageLogic logic(std::nullopt);
    QCOMPARE(logic.history().size(), 5);
    logic.onTapClearHistory();
    QVERIFY(logic.history().isEmpty());
    settle();
    // The list in memory is empty at once, the stored value after settling. The default "x" is
    // chosen to differ from an empty string, so a returned default could not pass for the cleared
    // value.
    QCOMPARE(SpUtils::getString(QStringLiteral("historyTypeSearch"), QStringLiteral("x")), QString());
}

// The rule behind the rows: without an exact hit the snippet is the first 50 UTF-16 units; with
// one it is "…", the key and up to 50 units after it. Neither cut may split a surrogate pair.
void TestSearchPage::snippetStartsAtTheFirstExactHit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("snippet");
    const QString sixty = QString(60, QChar(u'字'));
    QTest::newRow("no hit: first 50") << sixty << QStringLiteral("无") << QString(50, QChar(u'字'));
    QTest::newRow("short text without hit") << QStringLiteral("短") << QStringLiteral("无") << QStringLiteral("短");
    QTest::newRow("hit in the middle") << QStringLiteral("前文关键后文") << QStringLiteral("关键")
                                       << QStringLiteral("…关键后文");
    // The hit is at position 0 and still gets the "…", so the mark does not depend on text having
    // been left out. The 50 units are counted after the key, which gives 52 without the mark.
    QTest::newRow("50 after the hit") << QStringLiteral("关键") + sixty << QStringLiteral("关键")
                                      << QStringLiteral("…关键") + QString(50, QChar(u'字'));
    QTest::newRow("hit at the very end") << QStringLiteral("前文关键") << QStringLiteral("关键")
                                         << QStringLiteral("…关键");
    // The snippet compares case exactly, so "key" does not match "Key" and the text is shown from
    // its beginning.
    QTest::newRow("case counts") << QStringLiteral("abc Key") << QStringLiteral("key") << QStringLiteral("abc Key");
    // The break after the hit becomes a single blank; the text before the hit, with its "\r\n", is
    // left out.
    QTest::newRow("line breaks become blanks")
        << QStringLiteral("甲\r\n关键\n乙") << QStringLiteral("关键") << QStringLiteral("…关键 乙");
    // A character outside the basic plane across the cut is left out whole.
    const QString pair = QStringLiteral("😀");
    const QString fortyNine = QString(49, QChar(u'字'));
    // The pair takes units 49 and 50, counted from 0, and a cut after 50 units would keep just its
    // first half. The snippet therefore ends at 49 units.
    QTest::newRow("no hit: pair across the cut")
        << fortyNine + pair + QStringLiteral("尾") << QStringLiteral("无") << fortyNine;
    QTest::newRow("after the hit: pair across the cut")
        << QStringLiteral("关键") + fortyNine + pair << QStringLiteral("关键") << QStringLiteral("…关键") + fortyNine;
    // 48 units and the pair make exactly 50, so the pair stays and only the last character goes.
    // Together with the row above this fixes the limit from both sides.
    QTest::newRow("pair just inside the cut") << QString(48, QChar(u'字')) + pair + QStringLiteral("尾")
                                              << QStringLiteral("无") << QString(48, QChar(u'字')) + pair;
}

void TestSearchPage::snippetStartsAtTheFirstExactHit()
{
    QFETCH(QString, text);
    QFETCH(QString, key);
    QFETCH(QString, snippet);
    QCOMPARE(SearchPageLogic::snippetOf(text, key), snippet);
}

// Each row gives a key and the titles it may find among the two chapters added by the test and
// those of the small book.
void TestSearchPage::keyIsOnlyEverAValue_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("found");
    // Pasted into a statement, this key would make its condition true for all rows; bound as a
    // value it is plain text that no chapter holds.
    QTest::newRow("quote") << QStringLiteral("' OR '1'='1") << QStringList{};
    QTest::newRow("statement") << QStringLiteral("\"); DROP TABLE tb_article; --") << QStringList{};
    // The LIKE wildcards keep their meaning.
    QTest::newRow("percent") << QStringLiteral("开%好") << QStringList{QStringLiteral("特别章")};
    QTest::newRow("underscore") << QStringLiteral("开_好") << QStringList{QStringLiteral("特别章")};
    // U+0000 is a character like any other: only texts that hold it match.
    QTest::newRow("U+0000 alone") << QString(QChar(u'\0')) << QStringList{QStringLiteral("零章")};
    QTest::newRow("U+0000 inside the key")
        << QStringLiteral("前") + QChar(u'\0') + QStringLiteral("后") << QStringList{QStringLiteral("零章")};
    // Every chapter's name ends in "章": a key cut at its U+0000 would find them all.
    QTest::newRow("U+0000 nobody holds there") << QStringLiteral("章") + QChar(u'\0') << QStringList{};
}

// Runs the same query path for each key, then searches once more with an ordinary key. That second
// search would fail if a key had been executed as a statement.
void TestSearchPage::keyIsOnlyEverAValue()
{
    QFETCH(QString, key);
    QFETCH(QStringList, found);
    addArticle(m_small.book, ArticleType::chapter, QStringLiteral("特别章"), QStringLiteral("开心好运"));
    addArticle(m_small.book, ArticleType::chapter, QStringLiteral("零章"),
        QStringLiteral("前") + QChar(u'\0') + QStringLiteral("后"));
    const QList<ArticleSearchResult> hits
        = await(SearchPageLogic::articleResults(std::nullopt, key, ArticleType::chapter));
    QCOMPARE(titles(hits), found);
    // The tables are all still there.
    QVERIFY(!await(ArticleHelper::searchKey(std::nullopt, QStringLiteral("开心"), ArticleType::chapter)).isEmpty());
}

// One key is placed in a book name, in two chapters and in a related text, so a single search
// shows how hits are sorted into groups and labelled. The group of volumes has to stay empty.
void TestSearchPage::resultsCarryTheirPlaceAndOrder()
{
    const Volume &volume = m_small.volumes.at(0);
    addArticle(m_small.book, ArticleType::chapter, QStringLiteral("卷外"), QStringLiteral("有星辰"));
    addArticle(m_small.book, ArticleType::chapter, QStringLiteral("卷内"), QStringLiteral("有星辰大海"), volume.id);
    addArticle(m_small.book, ArticleType::relate, QStringLiteral("设定"), QStringLiteral("星辰之力"));
    const Book other = *await(
        BookHelper::insert(QStringLiteral("星辰之书"), QStringLiteral("作者"), QString(), QString(), false, false));
    SearchPageLogic logic(std::nullopt);
    await(logic.search(QStringLiteral("星辰")));
    // This reference serves the checks up to the next search; after that the result is read again
    // from the logic.
    const SearchResult &result = logic.result().value();
    QCOMPARE(result.key, QStringLiteral("星辰"));
    QCOMPARE(result.books.size(), 1);
    QCOMPARE(result.books.first().id, other.id);
    QCOMPARE(titles(result.chapters), (QStringList{QStringLiteral("卷外"), QStringLiteral("卷内")}));
    // A chapter outside every volume has an empty volume name, while the one inside carries the
    // name of its volume.
    QCOMPARE(result.chapters.at(0).volumeName, QString());
    QCOMPARE(result.chapters.at(0).bookName, m_small.book.name);
    QCOMPARE(result.chapters.at(1).volumeName, volume.name);
    QCOMPARE(result.chapters.at(1).snippet, QStringLiteral("…星辰大海"));
    QCOMPARE(titles(result.relates), QStringList{QStringLiteral("设定")});
    QVERIFY(result.volumes.isEmpty());
    // A hit whose book row is gone keeps an empty book name.
    await(AppDb::run([id = m_small.book.id](QSqlDatabase &db) {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("DELETE FROM tb_book WHERE id = ?"));
        query.addBindValue(id);
        query.exec();
    }));
    await(logic.search(QStringLiteral("星辰")));
    QCOMPARE(logic.result().value().chapters.at(0).bookName, QString());
}

// Writes 205 matching chapters, five more than a group may hold. Plain inserts in one transaction
// avoid a separate commit for each row.
void TestSearchPage::eachGroupStopsAt200()
{
    await(AppDb::run([bookId = m_small.book.id](QSqlDatabase &db) {
        db.transaction();
        for (int i = 0; i < 205; ++i) {
            QSqlQuery query(db);
            query.prepare(QStringLiteral(
                "INSERT INTO tb_article (id, name, text, type, bookId, volumeId, seq, createTime, updateTime, sync) "
                "VALUES (?, ?, ?, 'chapter', ?, '', ?, ?, ?, 'add')"));
            query.addBindValue(QStringLiteral("many%1").arg(i));
            query.addBindValue(QStringLiteral("第%1章").arg(i));
            query.addBindValue(QStringLiteral("大量的雨"));
            query.addBindValue(bookId);
            // The sequence number and both times grow together, so the first chapter is number 0
            // by either order, and the result has to begin with it.
            query.addBindValue(i);
            query.addBindValue(i);
            query.addBindValue(i);
            query.exec();
        }
        db.commit();
    }));
    SearchPageLogic logic(std::nullopt);
    await(logic.search(QStringLiteral("雨")));
    QCOMPARE(logic.result().value().chapters.size(), 200);
    QCOMPARE(logic.result().value().chapters.first().title, QStringLiteral("第0章"));
}

// Two searches overlap on one logic object, and the older must not overwrite the newer however
// long it takes. Thirty books with a hit each make the older one slow.
void TestSearchPage::theKeySubmittedLastDecidesWhatIsShown()
{
    // The older search has many hits in many books and takes more steps than the newer one.
    for (int i = 0; i < 30; ++i) {
        const Book book = *await(BookHelper::insert(
            QStringLiteral("书%1").arg(i), QStringLiteral("某"), QString(), QString(), false, false));
        addArticle(book, ArticleType::chapter, QStringLiteral("章%1").arg(i), QStringLiteral("慢慢的路"));
    }
    addArticle(m_small.book, ArticleType::chapter, QStringLiteral("快"), QStringLiteral("快车"));
    SearchPageLogic logic(std::nullopt);
    QStringList shown;
    // Notes the key of each result as it is published, which shows the sequence and not just the
    // final state.
    connect(&logic.result(), &ObservableBase::changed, &logic, [&] { shown << logic.result().value().key; });
    auto olderDone = std::make_shared<bool>(false);
    TaskUtils::fireAndForget(searchThenMark(&logic, QStringLiteral("慢"), olderDone), QStringLiteral("older search"));
    TaskUtils::fireAndForget(logic.search(QStringLiteral("快")), QStringLiteral("newer search"));
    // The check means something only once the older search has run through; before that, its
    // result could still arrive and replace the newer one.
    QTRY_VERIFY(*olderDone);
    settle();
    // The older one may show first if it happens to complete first, but never after the newer one.
    QVERIFY(!shown.isEmpty());
    QCOMPARE(shown.last(), QStringLiteral("快"));
    QCOMPARE(shown.count(QStringLiteral("快")), 1);
    QCOMPARE(titles(logic.result().value().chapters), QStringList{QStringLiteral("快")});
}

// An empty submit goes back to the history view and cancels the effect of a search still under
// way: the earlier result stays as it was. The key of the dropped search still remains in the
// history.
void TestSearchPage::emptySubmitShowsTheHistoryAgain()
{
    SearchPageLogic logic(std::nullopt);
    await(logic.onTapSearch(QStringLiteral("第")));
    QVERIFY(logic.searching().value());
    const SearchResult before = logic.result().value();
    // A search still running when the field is submitted empty does not bring its result back. The database
    // thread is held so that the search is surely still running at the empty submit, however fast it answers.
    auto held = std::make_shared<QSemaphore>();
    // The task blocks the database thread on an empty semaphore, so the queries of the next search
    // queue up behind it. The semaphore is shared so that it lives as long as the lambda that
    // waits on it.
    QCoro::Task<> hold = AppDb::run([held](QSqlDatabase &) { held->acquire(); });
    TaskUtils::fireAndForget(logic.onTapSearch(QStringLiteral("小书")), QStringLiteral("search"));
    await(logic.onTapSearch(QString()));
    // The release has to come before the wait on the holding task; the other way round neither
    // would ever finish.
    held->release();
    await(std::move(hold));
    settle();
    QVERIFY(!logic.searching().value());
    QCOMPARE(logic.result().value(), before);
    QCOMPARE(logic.history().value(), (QStringList{QStringLiteral("小书"), QStringLiteral("第")}));
}

// Submits keys straight to the logic, past the limit of the input field, and then makes a query
// fail. In both cases the view must end in a definite state.
void TestSearchPage::longKeysAreCutAndFailuresEndTheSearch()
{
    SearchPageLogic logic(std::nullopt);
    // Longer than the field allows (only code can submit it): cut to the limit, searched, kept so.
    await(logic.onTapSearch(QString(50001, QLatin1Char('a'))));
    QVERIFY(logic.searching().value());
    QCOMPARE(logic.result().value().key, QString(SearchPageLogic::maxKeyLength, QLatin1Char('a')));
    QCOMPARE(logic.history().value(), QStringList{QString(SearchPageLogic::maxKeyLength, QLatin1Char('a'))});
    // A cut that would split a pair leaves the pair out.
    const QString edge = QString(SearchPageLogic::maxKeyLength - 1, QLatin1Char('b')) + QStringLiteral("😀");
    await(logic.onTapSearch(edge));
    QCOMPARE(logic.result().value().key, QString(SearchPageLogic::maxKeyLength - 1, QLatin1Char('b')));

    // A query that fails (a table gone) shows the history again instead of waiting for good.
    await(AppDb::run([](QSqlDatabase &db) { SqlUtils::exec(db, QStringLiteral("DROP TABLE tb_volume")); }));
    bool failed = false;
    try {
        await(logic.onTapSearch(QStringLiteral("第")));
    } catch (const std::exception &) {
        failed = true;
    }
    QVERIFY(failed);
    QVERIFY(!logic.searching().value());
}

// With a book given, the search is limited to that book. Both chapters contain the key, but the
// one in the other book must not appear, and the group of books stays empty.
void TestSearchPage::inBookSearchListsNoBooks()
{
    const Book other = *await(
        BookHelper::insert(QStringLiteral("另一本"), QStringLiteral("某"), QString(), QString(), false, false));
    addArticle(other, ArticleType::chapter, QStringLiteral("外书章"), QStringLiteral("小书的影子"));
    addArticle(m_small.book, ArticleType::chapter, QStringLiteral("本书章"), QStringLiteral("小书的正文"));
    SearchPageLogic logic(m_small.book);
    await(logic.search(QStringLiteral("小书")));
    QVERIFY(logic.result().value().books.isEmpty());
    QCOMPARE(titles(logic.result().value().chapters), QStringList{QStringLiteral("本书章")});
}

// Runs the whole path in the light theme and again in the dark: submit a key, check the marks and
// group headings, open the hit, then return to the history.
void TestSearchPage::screenMarksTheKeyAndOpensAFoundChapter()
{
    const Article hit = addArticle(
        m_small.book, ArticleType::chapter, QStringLiteral("雪夜"), QStringLiteral("　　那一夜大雪纷飞，雪落无声。"));
    QStringList opened;
    // The replacement opener records what it would open as "book|article|key", so the test can
    // check the three values without a real editor.
    BookPage::setEditorOpener(
        [&opened](const Book &book, std::optional<QString> articleId, std::optional<QString> searchKey) {
            opened << book.id + QLatin1Char('|') + articleId.value_or(QString()) + QLatin1Char('|')
                    + searchKey.value_or(QString());
        });
    for (const bool dark : {false, true}) {
        await(SettingUtils::themeMode().setValue(dark ? ThemeMode::Dark : ThemeMode::Light));
        // The window is local to one pass, so the second theme starts with a new window and a new
        // page.
        TestWindow window(QSize(900, 700));

        QPointer<SearchPage> page = SearchPage::start();
        TestWindow::settle();
        QVERIFY(page);
        await(HistoryUtils::add(QStringLiteral("旧词")));
        if (!dark) {
            // A 21st character cannot be typed.
            auto *field = page->findChild<OvTextField *>(QStringLiteral("searchField"));
            QVERIFY(field);
            field->setFocus();
            QTRY_VERIFY(QApplication::focusWidget());
            // Of the 26 letters typed, the field keeps the first 20, "a" to "t". Keys go to the
            // widget that has the focus, which need not be the field itself.
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
            QCOMPARE(page->controller()->text(), QStringLiteral("abcdefghijklmnopqrst"));
        }
        page->controller()->setText(QStringLiteral("雪"));
        await(page->onTapSearch());
        TestWindow::settle();
        QList<SpanLabel *> snippets = page->findChildren<SpanLabel *>(QStringLiteral("searchSnippet"));
        QCOMPARE(snippets.size(), 1);
        // The first "雪" is the one in "大雪", so the snippet begins there and the indent and the
        // words before it are left out.
        QCOMPARE(snippets.first()->text(), QStringLiteral("…雪纷飞，雪落无声。"));
        int red = 0;
        for (const TextSpan &span : snippets.first()->spans())
            red += span.color == SpanUtils::redColor ? 1 : 0;
        // The key occurs twice in the snippet, and each occurrence is a red span of its own.
        QCOMPARE(red, 2);
        QStringList groupTitles;
        for (OvText *title : page->findChildren<OvText *>(QStringLiteral("searchGroupTitle")))
            groupTitles << title->text();
        // Groups without a hit still show their heading with a count of 0, in a fixed order.
        QCOMPARE(groupTitles,
            (QStringList{QStringLiteral("作品（0）"), QStringLiteral("分卷（0）"), QStringLiteral("章节（1）"),
                QStringLiteral("作品相关（0）")}));
        KitTest::grab(window.window(), QStringLiteral("search_page"),
            dark ? QStringLiteral("search_result_dark") : QStringLiteral("search_result_light"));
        QWidget *row = page->findChild<QWidget *>(QStringLiteral("searchArticle_") + hit.id);
        QVERIFY(row);
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(10, 10));
        // The list of opened chapters is not cleared between the passes, so it holds one entry
        // after the light pass and two after the dark.
        QTRY_COMPARE(opened.size(), dark ? 2 : 1);
        QCOMPARE(opened.last(), m_small.book.id + QLatin1Char('|') + hit.id + QStringLiteral("|雪"));
        // Over every book the dialog stays open beneath the editing screen.
        QVERIFY(page);
        page->controller()->setText(QString());
        await(page->onTapSearch());
        TestWindow::settle();
        QVERIFY(page->findChild<QWidget *>(QStringLiteral("searchHistory")));
        KitTest::grab(window.window(), QStringLiteral("search_page"),
            dark ? QStringLiteral("search_history_dark") : QStringLiteral("search_history_light"));
    }
    // The theme setting outlives the windows, so it is set back to light for the tests that
    // follow.
    await(SettingUtils::themeMode().setValue(ThemeMode::Light));
}

QTEST_MAIN(TestSearchPage)
#include "test_search_page.moc"
