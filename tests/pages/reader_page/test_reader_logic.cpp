#include "test_reader_logic.h"

#include <QSemaphore>
#include <QTest>
#include <QThreadPool>

#include "core/services/orientation_utils.h"
#include "core/services/screen_utils.h"
#include "core/setting/setting_utils.h"
#include "core/utils/editor_theme_utils.h"
#include "pages/book_fixture.h"
#include "pages/catalog_view/catalog_logic.h"
#include "pages/reader_page/reader_logic.h"
#include "pages/reader_page/reader_page_controller.h"
#include "reader_texts.h"
#include "widgets/kit_test_utils.h"

namespace {

const QSizeF window(360, 640);

QString chapterText(int n)
{
    return ReaderTexts::prose(3000, true, quint32(n + 1));
}

} // namespace

void TestReaderLogic::initTestCase()
{
    KitTest::useFixedFont();
}

void TestReaderLogic::init()
{
    m_f = std::make_unique<BookFixture>();
    ScreenUtils::size().set(window);
    OrientationUtils::orientation().set(Orientation::portrait);
}

void TestReaderLogic::cleanup()
{
    LogicRegistry::instance().remove<ReaderLogic>();
    BookFixture::settle();
    m_f.reset();
    await(SettingUtils::readerFontSize().setValue(17));
    await(SettingUtils::readerRowSpacing().setValue(18));
    await(SettingUtils::readerStyle().setValue(ReaderStyle::Parchment));
    await(SettingUtils::isReaderDarkMode().setValue(false));
}

void TestReaderLogic::writeLongChapters()
{
    for (int i = 0; i < 3; ++i)
        await(ArticleHelper::updateText(m_f->small.chapters.at(i).id, chapterText(i)));
    await(ArticleHelper::flushPendingSaves());
    BookFixture::settle();
}

ReaderLogic *TestReaderLogic::openReader(int chapter)
{
    auto *logic = LogicRegistry::instance().put(new ReaderLogic(m_f->small.chapters.at(chapter)));
    BookFixture::settle();
    return logic;
}

QStringList TestReaderLogic::windowArticles()
{
    QStringList names;
    ReaderLogic *logic = LogicRegistry::instance().find<ReaderLogic>();
    for (const ReaderPageRef &page : logic->pageBeans().value()) {
        if (names.isEmpty() || names.last() != page->article.name)
            names << page->article.name;
    }
    return names;
}

void TestReaderLogic::readingSequenceIsCatalogueThenNotes()
{
    ReaderLogic logic(m_f->small.chapters.first());
    QStringList names;
    for (const SimpleArticle &article : logic.getAllArticles())
        names << article.name;
    // Collapsed volumes give their chapters too; the chapter outside every volume comes after them.
    QCOMPARE(names,
        (QStringList{QStringLiteral("第1章"), QStringLiteral("第2章"), QStringLiteral("第3章"), QStringLiteral("第4章"),
            QStringLiteral("番外"), QStringLiteral("大纲"), QStringLiteral("人物")}));
}

void TestReaderLogic::styleValues_data()
{
    QTest::addColumn<ReaderStyle>("style");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("background");
    QTest::addColumn<qint64>("fontColor");
    QTest::newRow("editor") << ReaderStyle::Editor << "editor"
                            << "编辑器" << QString() << qint64(-1);
    QTest::newRow("white") << ReaderStyle::White << "white"
                           << "纯白"
                           << "4294769916" << qint64(0xFF222222);
    QTest::newRow("eye") << ReaderStyle::Eye << "eye"
                         << "护眼"
                         << "4291946704" << qint64(0xFF203010);
    QTest::newRow("pink") << ReaderStyle::Pink << "pink"
                          << "粉色"
                          << "4294630623" << qint64(0xFF703040);
    QTest::newRow("parchment") << ReaderStyle::Parchment << "parchment"
                               << "羊皮纸"
                               << "assets/papers/羊皮纸.png" << qint64(0xFF302010);
}

void TestReaderLogic::styleValues()
{
    QFETCH(ReaderStyle, style);
    QFETCH(QString, key);
    QFETCH(QString, name);
    QFETCH(QString, background);
    QFETCH(qint64, fontColor);
    QCOMPARE(EnumUtils::toText(style), key);
    QCOMPARE(EnumUtils::label(style), name);
    QCOMPARE(ReaderStyles::background(style), background);
    QCOMPARE(ReaderStyles::textColor(style), fontColor);

    ReaderLogic logic(m_f->small.chapters.first());
    await(SettingUtils::readerStyle().setValue(style));
    const QColor expected = fontColor < 0 ? QColor::fromRgba(EditorThemeUtils::getEditorFontColor())
                                          : QColor::fromRgba(quint32(fontColor));
    QCOMPARE(logic.getFontColor(), expected);
    QCOMPARE(logic.textStyle().color.value_or(logic.textStyle().paintColor()), expected);
    // Night mode reads the same grey in every style.
    await(SettingUtils::isReaderDarkMode().setValue(true));
    QCOMPARE(logic.getFontColor(), QColor::fromRgba(0xFFAAAAAA));
    await(SettingUtils::isReaderDarkMode().setValue(false));
    // The stored text names the style; a text that names none reads as parchment.
    QCOMPARE(SpUtils::getString(QStringLiteral("readerStyle"), QString()), key);
}

void TestReaderLogic::textStyleAndPageBoxFollowTheSettings()
{
    ReaderLogic logic(m_f->small.chapters.first());
    QCOMPARE(logic.lineHeight(), 1.72);
    QCOMPARE(logic.fontSize(), 17.0);
    const OvTextStyle style = logic.textStyle();
    QCOMPARE(*style.fontSize, 17 * 0.95);
    QCOMPARE(*style.height, 1.72);
    QCOMPARE(logic.titleReserve(), 85.0);
    const QSizeF box = logic.pageBox(QSizeF(1050, 720));
    QCOMPARE(box.width(), 1010.0);
    // As high as the room a page paints its text in: no line runs into the footer.
    QCOMPARE(box.height(), 720.0 - 24 - 30 - 30 - 8);
    await(SettingUtils::readerRowSpacing().setValue(5));
    await(SettingUtils::readerFontSize().setValue(30));
    QCOMPARE(logic.lineHeight(), 1.2);
    QCOMPARE(*logic.textStyle().fontSize, 30 * 0.95);
    QCOMPARE(logic.titleReserve(), 150.0);
}

void TestReaderLogic::windowHoldsTheArticleAndItsNeighbours()
{
    writeLongChapters();
    ReaderLogic *logic = openReader(1);
    QTRY_COMPARE(
        windowArticles(), (QStringList{QStringLiteral("第1章"), QStringLiteral("第2章"), QStringLiteral("第3章")}));
    // The pager shows the first page of the article it was opened with.
    const ReaderPageRef shown = logic->pageBeans().at(logic->pageController()->page());
    QCOMPARE(shown->article.name, QStringLiteral("第2章"));
    QCOMPARE(shown->pageIndex, 0);
    QVERIFY(shown->pageCount > 2);
    QCOMPARE(shown->bookName, m_f->small.book.name);
    QCOMPARE(logic->curArticle()->id, m_f->small.chapters.at(1).id);
    // Each article's pages joined give back its stored text.
    QString joined;
    for (const ReaderPageRef &page : logic->pageBeans().value()) {
        if (page->article.name == QStringLiteral("第2章"))
            joined += page->text;
    }
    QCOMPARE(joined, chapterText(1));
}

void TestReaderLogic::windowFollowsTheReaderForwardAndBack()
{
    writeLongChapters();
    ReaderLogic *logic = openReader(1);
    QTRY_COMPARE(windowArticles().size(), 3);
    const QList<ReaderPageRef> before = logic->pageBeans().value();

    // Onto the window's last page: the window moves on by one article, the view stays on the same page.
    const ReaderPageRef last = before.last();
    logic->pageController()->jumpToPage(int(before.size()) - 1);
    QTRY_COMPARE(
        windowArticles(), (QStringList{QStringLiteral("第2章"), QStringLiteral("第3章"), QStringLiteral("第4章")}));
    QCOMPARE(logic->pageBeans().at(logic->pageController()->page()), last);
    QCOMPARE(logic->page().value(), double(logic->pageController()->page()));
    // Pages of the articles that stay are the same objects: they were not cut again.
    QVERIFY(logic->pageBeans().value().contains(before.at(before.size() - 2)));

    // Back onto the window's first page: it moves back by one article.
    const ReaderPageRef first = logic->pageBeans().at(0);
    QCOMPARE(first->article.name, QStringLiteral("第2章"));
    logic->pageController()->jumpToPage(0);
    QTRY_COMPARE(
        windowArticles(), (QStringList{QStringLiteral("第1章"), QStringLiteral("第2章"), QStringLiteral("第3章")}));
    QCOMPARE(logic->pageBeans().at(logic->pageController()->page()), first);

    // A page in the middle of the window changes nothing.
    const QList<ReaderPageRef> settled = logic->pageBeans().value();
    logic->pageController()->jumpToPage(logic->pageController()->page() + 1);
    BookFixture::settle();
    QCOMPARE(logic->pageBeans().value(), settled);
}

void TestReaderLogic::readerWhoMovesOnKeepsTheWindowAndThePage()
{
    writeLongChapters();
    ReaderLogic *logic = openReader(1);
    QTRY_COMPARE(windowArticles().size(), 3);
    const QList<ReaderPageRef> before = logic->pageBeans().value();
    const int last = int(before.size()) - 1;
    // Onto the last page, and back one page before the window could move on: the reads it started come back to
    // a reader who is no longer at the end. The database thread is held meanwhile, so those reads cannot have
    // answered before the second turn, however the threads are scheduled.
    auto held = std::make_shared<QSemaphore>();
    QCoro::Task<> hold = AppDb::run([held](QSqlDatabase &) { held->acquire(); });
    logic->pageController()->jumpToPage(last);
    logic->pageController()->jumpToPage(last - 1);
    held->release();
    await(std::move(hold));
    // The reads end with a cut on the worker pool: wait for it and for its answer.
    BookFixture::settle();
    QThreadPool::globalInstance()->waitForDone();
    BookFixture::settle();
    QCOMPARE(logic->pageBeans().value(), before);
    QCOMPARE(logic->pageController()->position(), double(last - 1));
}

void TestReaderLogic::firstAndLastArticlesHaveNoNeighbourBeyond()
{
    ReaderLogic *logic = openReader(0);
    QTRY_COMPARE(windowArticles(), (QStringList{QStringLiteral("第1章"), QStringLiteral("第2章")}));
    QCOMPARE(logic->pageController()->page(), 0);
    LogicRegistry::instance().remove<ReaderLogic>();
    BookFixture::settle();

    // The last chapter is followed by the first related note.
    logic = openReader(4);
    QTRY_COMPARE(
        windowArticles(), (QStringList{QStringLiteral("第4章"), QStringLiteral("番外"), QStringLiteral("大纲")}));
    LogicRegistry::instance().remove<ReaderLogic>();
    BookFixture::settle();

    logic = LogicRegistry::instance().put(new ReaderLogic(m_f->small.notes.last()));
    QTRY_COMPARE(windowArticles(), (QStringList{QStringLiteral("大纲"), QStringLiteral("人物")}));
    // On the last page there is nothing further to add.
    logic->pageController()->jumpToPage(int(logic->pageBeans().size()) - 1);
    BookFixture::settle();
    QCOMPARE(windowArticles(), (QStringList{QStringLiteral("大纲"), QStringLiteral("人物")}));
}

void TestReaderLogic::catalogueChoiceKeepsPagesAlreadyCut()
{
    writeLongChapters();
    ReaderLogic *logic = openReader(0);
    QTRY_COMPARE(windowArticles().size(), 2);
    const QList<ReaderPageRef> before = logic->pageBeans().value();
    const Article chosen = *await(ArticleHelper::queryById(m_f->small.chapters.at(1).id));
    Q_EMIT m_f->logic->readerCatalogLogic()->readerArticleChosen(chosen);
    QTRY_COMPARE(
        windowArticles(), (QStringList{QStringLiteral("第1章"), QStringLiteral("第2章"), QStringLiteral("第3章")}));
    // The first two articles' pages are the very pages cut before; the view is on the chosen one's first page.
    for (const ReaderPageRef &page : before)
        QVERIFY(logic->pageBeans().value().contains(page));
    const ReaderPageRef shown = logic->pageBeans().at(logic->pageController()->page());
    QCOMPARE(shown->article.id, chosen.id);
    QCOMPARE(shown->pageIndex, 0);
}

void TestReaderLogic::recutLandsOnTheFirstPageOfTheArticleRead()
{
    writeLongChapters();
    ReaderLogic *logic = openReader(1);
    QTRY_COMPARE(windowArticles().size(), 3);
    logic->pageController()->jumpToPage(logic->pageController()->page() + 2);
    BookFixture::settle();
    const ReaderPageRef reading = logic->pageBeans().at(logic->pageController()->page());
    QCOMPARE(reading->pageIndex, 2);
    const int pagesBefore = reading->pageCount;
    await(SettingUtils::readerFontSize().setValue(26));
    logic->reOpenArticle();
    QTRY_VERIFY(!logic->pageBeans().value().contains(reading));
    const ReaderPageRef shown = logic->pageBeans().at(logic->pageController()->page());
    QCOMPARE(shown->article.id, reading->article.id);
    QCOMPARE(shown->pageIndex, 0);
    QVERIFY2(shown->pageCount > pagesBefore, "larger type gives more pages");
}

void TestReaderLogic::orientationChangeRecutsAndClosesThePanel()
{
    writeLongChapters();
    ReaderLogic *logic = openReader(1);
    QTRY_COMPARE(windowArticles().size(), 3);
    logic->showFunctionView();
    QTRY_VERIFY(logic->isShowFunction().value());
    const int portraitPages = logic->pageBeans().at(logic->pageController()->page())->pageCount;
    // A resize within one orientation cuts nothing again.
    ScreenUtils::size().set(QSizeF(700, 800));
    BookFixture::settle();
    QCOMPARE(logic->pageBeans().at(logic->pageController()->page())->pageCount, portraitPages);
    ScreenUtils::size().set(QSizeF(1000, 600));
    OrientationUtils::orientation().set(Orientation::landscape);
    QVERIFY(!logic->isShowFunction().value());
    QVERIFY(logic->sysBarController().isFullScreen);
    QTRY_VERIFY(logic->pageBeans().at(logic->pageController()->page())->pageCount < portraitPages);
}

void TestReaderLogic::deletedArticleGivesNoPages()
{
    ReaderLogic *logic = openReader(1);
    QTRY_COMPARE(windowArticles().size(), 3);
    await(ArticleHelper::remove(*await(ArticleHelper::queryById(m_f->small.chapters.at(2).id)), true));
    QTRY_COMPARE(logic->getAllArticles().size(), 6);
    QVERIFY(await(logic->loadArticle(m_f->small.chapters.at(2).id, false)).isEmpty());
    QVERIFY(await(logic->loadArticle(QStringLiteral("nothing"), true)).isEmpty());
    // Opened again, the window skips it: its neighbour in the catalogue now is the next chapter.
    await(logic->openArticle(m_f->small.chapters.at(1), false));
    QCOMPARE(
        windowArticles(), (QStringList{QStringLiteral("第1章"), QStringLiteral("第2章"), QStringLiteral("第4章")}));
}

void TestReaderLogic::panelFlags()
{
    ReaderLogic *logic = openReader(0);
    QVERIFY(logic->sysBarController().isFullScreen);
    logic->isShowSetting().set(true);
    logic->showFunctionView();
    QVERIFY(!logic->sysBarController().isFullScreen);
    QTRY_VERIFY(logic->isShowFunction().value());
    QVERIFY(!logic->isShowSetting().value());
    logic->isShowSetting().set(true);
    logic->closeFunctionView();
    QVERIFY(logic->sysBarController().isFullScreen);
    QVERIFY(!logic->isShowFunction().value());
    QVERIFY(!logic->isShowSetting().value());
}
