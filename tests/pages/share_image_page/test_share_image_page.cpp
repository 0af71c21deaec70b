/*
 * Drives the share-image page in a 360 × 640 test window and checks the picture it builds: its
 * author line, footer, height limits and repeating background, and what saving and sharing report.
 * A test calls open() to push the page and get it fully built, then reads geometry from its
 * picture or messages from the UI recorder. Theme mode, editor theme and registered services are
 * reached through static accessors and outlive a test, so cleanup() puts them back.
 */
#include <memory>

#include <QApplication>
#include <QScrollArea>
#include <QTest>
#include <QtEndian>

#include "core/services/screen_utils.h"
#include "core/setting/setting_utils.h"
#include "core/utils/editor_theme_utils.h"
#include "core/utils/task_utils.h"
#include "pages/page_settle.h"
#include "pages/share_image_page/share_image_page.h"
#include "pages/share_image_page/share_picture.h"
#include "platform/linux/linux_photo_library.h"
#include "platform/platform_services.h"
#include "platform/share_service.h"
#include "support/db_fixture.h"
#include "support/recording_ui_bridge.h"
#include "support/test_window.h"
#include "widgets/kit_test_utils.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_screenshot/ov_screenshot.h"

namespace {

const QSize windowSize(360, 640);

// Keeps the arguments of the last share() call, so a test can compare them once the page's own
// asynchronous work has got that far.
class RecordingShare final : public ShareService
{
public:
    QList<ShareItem> items;
    QString text;

    QCoro::Task<> share(QList<ShareItem> shared, QString withText) override
    {
        items = shared;
        text = withText;
        // With no co_await in the body, this statement is what makes the function a coroutine;
        // without it a Task would have to be returned by hand.
        co_return;
    }
};

Book book(const QString &author, const QString &name = QStringLiteral("长夜行"))
{
    Book b;
    b.id = QStringLiteral("b1");
    b.name = name;
    b.author = author;
    return b;
}

// The word counts are independent of the text, so a test can claim 10001 words with three short
// paragraphs. The bookId matches the id given by book().
Article chapter(const QString &text, qint64 words = 0)
{
    Article a;
    a.id = QStringLiteral("a1");
    a.bookId = QStringLiteral("b1");
    a.name = QStringLiteral("第一章 雨夜");
    a.text = text;
    a.wordsNumAll = words;
    a.wordsNumText = words;
    return a;
}

// Joins the paragraphs with single newlines and adds none at the end. Each carries its number,
// counted from 1, so no two are alike. One is a little over 50 characters long, which is how 20000
// of them pass a million.
QString prose(int paragraphs)
{
    QString text;
    for (int i = 0; i < paragraphs; ++i) {
        if (i > 0)
            text += u'\n';
        text += QStringLiteral(
            "　　雨下了一整夜，街灯在水洼里碎成一片一片。她把伞收起来，站在屋檐下听了很久，直到远处的钟声响过第%1遍。")
                    .arg(i + 1);
    }
    return text;
}

// The width and height a PNG's header gives.
QSize pngSize(const QByteArray &png)
{
    // Eight signature bytes and the first chunk's length and type, four bytes each, come before
    // the width at 16 and the height at 20, both big-endian. Reading them needs 24 bytes; anything
    // shorter or not PNG gives an invalid size of -1 × -1.
    if (png.size() < 24 || !png.startsWith("\x89PNG"))
        return QSize();
    return QSize(
        int(qFromBigEndian<quint32>(png.constData() + 16)), int(qFromBigEndian<quint32>(png.constData() + 20)));
}

} // namespace

class TestShareImagePage final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { KitTest::useFixedFont(); }
    void init();
    void cleanup();

    void manyWordsWarn_data();
    void manyWordsWarn();
    void authorLineAndFooterFollowTheBook();
    void shortChapterFillsTheWindowWithTheFooterAtTheBottom();
    void longChapterStaysWithinTheCaptureAndSaysSo();
    void pictureBackgroundRepeatsDownwards();
    void saveSaysThereIsNoPhotoLibraryAndShareHandsAPicture();
    void lookedAt();

private:
    ShareImagePage *open(std::optional<Book> b, const Article &a);

    std::unique_ptr<DbFixture> m_db;
    std::unique_ptr<UiRecorder> m_ui;
    std::unique_ptr<TestWindow> m_window;
};

// Qt Test calls this before each test function and each data row. The screen size is set to the
// window size so that code asking ScreenUtils sees the same 360 × 640.
void TestShareImagePage::init()
{
    m_db = std::make_unique<DbFixture>();
    m_ui = std::make_unique<UiRecorder>();
    m_window = std::make_unique<TestWindow>(windowSize);
    ScreenUtils::size().set(QSizeF(windowSize));
}

// The window is destroyed first and pending work settled while the recorder and the database still
// exist.
void TestShareImagePage::cleanup()
{
    m_window.reset();
    PageSettle::settle();
    PlatformServices::remove<ShareService>();
    PlatformServices::remove<PhotoLibraryService>();
    // lookedAt() leaves dark mode set and the background test leaves another theme; both would
    // otherwise carry over into the next test. This runs before the database fixture goes.
    await(SettingUtils::themeMode().setValue(ThemeMode::Light));
    await(EditorThemeUtils::setTheme(EditorThemeUtils::defTheme()));
    m_ui.reset();
    m_db.reset();
}

// Finds the page by type in the window's widget tree, so an earlier page has to be closed before
// another is opened. Returns null when no page appeared. The second settle lets the work started
// by ensureBuilt() finish before geometry is read.
ShareImagePage *TestShareImagePage::open(std::optional<Book> b, const Article &a)
{
    ShareImagePage::start(std::move(b), a);
    TestWindow::settle();
    auto *page = m_window->window()->findChild<ShareImagePage *>();
    if (page)
        page->ensureBuilt();
    TestWindow::settle();
    return page;
}

void TestShareImagePage::manyWordsWarn_data()
{
    QTest::addColumn<qint64>("words");
    QTest::addColumn<bool>("warned");
    // The two rows sit on either side of the limit: 10000 itself gives no warning, one more does.
    QTest::newRow("10000 words") << qint64(10000) << false;
    QTest::newRow("10001 words") << qint64(10001) << true;
}

void TestShareImagePage::manyWordsWarn()
{
    QFETCH(qint64, words);
    QFETCH(bool, warned);
    QVERIFY(open(book(QStringLiteral("某人")), chapter(prose(3), words)));
    QCOMPARE(m_ui->log().contains(QStringLiteral("toastLong:") + QString::fromUtf8(ShareImagePage::manyWordsWarning)),
        warned);
}

void TestShareImagePage::authorLineAndFooterFollowTheBook()
{
    ShareImagePage *page = open(book(QStringLiteral("林间")), chapter(prose(2)));
    QVERIFY(page->picture()->hasAuthorLine());
    QCOMPARE(page->picture()->footerBookName(), QStringLiteral("《长夜行》"));
    // Closed before the next open(), which could otherwise find this page again.
    OvNavigator::back(page);
    TestWindow::settle();

    page = open(book(QString()), chapter(prose(2)));
    QVERIFY(!page->picture()->hasAuthorLine());
    // The text follows the title directly: 20 px below it.
    QCOMPARE(page->picture()->textRect().top(), page->picture()->titleRect().bottom() + 20);
    OvNavigator::back(page);
    TestWindow::settle();

    page = open(std::nullopt, chapter(prose(2)));
    QVERIFY(!page->picture()->hasAuthorLine());
    QCOMPARE(page->picture()->footerBookName(), QString());
}

void TestShareImagePage::shortChapterFillsTheWindowWithTheFooterAtTheBottom()
{
    ShareImagePage *page = open(book(QStringLiteral("林间")), chapter(QStringLiteral("　　短。")));
    const SharePicture *picture = page->picture();
    // With a text this short the footer is placed from the window: its top is at 640 - 40 = 600,
    // the picture is 600 + 40 + 20 = 660 high, and the footer ends at 660 - 20 = 640.
    QCOMPARE(picture->footerRect().top(), windowSize.height() - 40.0);
    QCOMPARE(picture->height(), windowSize.height() - 40 + 40 + 20);
    QCOMPARE(picture->footerRect().bottom(), picture->height() - 20.0);
    QCOMPARE(
        picture->width(), page->findChild<QScrollArea *>(QStringLiteral("sharePictureScroll"))->viewport()->width());
    QVERIFY(!picture->isTextCut());
}

void TestShareImagePage::longChapterStaysWithinTheCaptureAndSaysSo()
{
    const QString text = prose(20000); // about a million characters
    QVERIFY(text.size() > 1'000'000);
    // 900000 words is also over the limit for the word warning, so the log may hold more than the
    // cut message; that is why it is searched below and not compared whole.
    ShareImagePage *page = open(book(QStringLiteral("林间")), chapter(text, 900000));
    SharePicture *picture = page->picture();
    QVERIFY(picture->isTextCut());
    QVERIFY(picture->shownLength() > 0 && picture->shownLength() < text.size());
    QVERIFY(picture->height() <= SharePicture::maxHeight(picture->width(), picture->devicePixelRatioF()));
    QVERIFY(m_ui->log().contains(QStringLiteral("toastLong:") + ShareImagePage::cutToast(picture->shownWords())));

    // The capture takes it whole.
    const std::optional<QByteArray> png = await(page->screenshotController()->capture());
    QVERIFY(png);
    const QSize size = pngSize(*png);
    QCOMPARE(size.width(), picture->width());
    // The capture rounds each of its slices up to a whole pixel.
    QVERIFY(size.height() >= picture->height() && size.height() <= picture->height() + ScreenshotController::maxSlices);
    // Widened before multiplying, so that the product cannot overflow int.
    QVERIFY(qint64(size.width()) * size.height() <= ScreenshotController::maxPixels);
    picture->grab(QRect(0, picture->height() - 300, picture->width(), 300))
        .save(QDir(TestEnv::outputDir(QStringLiteral("share_image_page")))
                  .filePath(QStringLiteral("share_long_end.png")));
}

void TestShareImagePage::pictureBackgroundRepeatsDownwards()
{
    const QList<EditorTheme> &themes = EditorThemeUtils::editorThemes();
    // Takes the first light theme whose background is an asset path; the check below guards the
    // dereference when there is none.
    const auto picture = std::find_if(themes.cbegin(), themes.cend(),
        [](const EditorTheme &t) { return !t.isDark && t.background.startsWith(QStringLiteral("assets/")); });
    QVERIFY(picture != themes.cend());
    await(EditorThemeUtils::setTheme(*picture));
    ShareImagePage *page = open(book(QStringLiteral("林间")), chapter(prose(60)));
    SharePicture *area = page->picture();
    // More than two window heights guarantee a complete second tile, which begins at y = 640.
    QVERIFY(area->height() > 2 * windowSize.height());
    const QImage top = area->grab(QRect(0, 0, area->width(), 8)).toImage();
    // Row 2 of this strip is row 642 of the picture, and is compared with row 2 of the first
    // strip.
    const QImage below = area->grab(QRect(0, windowSize.height(), area->width(), 8)).toImage();
    // Left of the text, where only the background shows, a tile's first rows come again one tile lower.
    for (int x = 0; x < 6; ++x)
        QCOMPARE(below.pixelColor(x, 2), top.pixelColor(x, 2));
    KitTest::grab(m_window->window(), QStringLiteral("share_image_page"), QStringLiteral("share_picture_bg"));
}

void TestShareImagePage::saveSaysThereIsNoPhotoLibraryAndShareHandsAPicture()
{
    PlatformServices::put<PhotoLibraryService>(std::make_shared<LinuxPhotoLibrary>());
    auto share = std::make_shared<RecordingShare>();
    PlatformServices::put<ShareService>(share);
    ShareImagePage *page = open(book(QStringLiteral("林间")), chapter(prose(4)));
    page->save();
    const QString notAvailable = QStringLiteral("toast:保存失败:") + QString::fromUtf8(LinuxPhotoLibrary::notAvailable);
    // save() and share() only start their work, so the results are polled for.
    QTRY_VERIFY(m_ui->log().contains(notAvailable));
    page->share();
    QTRY_COMPARE(share->items.size(), 1);
    QCOMPARE(share->text, QStringLiteral("分享"));
    QCOMPARE(share->items.first().type, QStringLiteral("jpg"));
    QVERIFY(!share->items.first().bytes.isEmpty());
    // Counts the failed save too: a loading left open by either action would keep this above 0.
    QTRY_COMPARE(m_ui->bridge().openLoadings, 0);
}

// Writes images for viewing and asserts nothing. The mode is set before open(), so each page is
// built in it, and the long book name shows how the footer copes.
void TestShareImagePage::lookedAt()
{
    for (const ThemeMode mode : {ThemeMode::Light, ThemeMode::Dark}) {
        await(SettingUtils::themeMode().setValue(mode));
        ShareImagePage *page = open(
            book(QStringLiteral("林间"), QStringLiteral("一个很长很长很长很长很长很长很长很长很长很长很长的书名")),
            chapter(prose(3)));
        KitTest::grab(m_window->window(), QStringLiteral("share_image_page"),
            mode == ThemeMode::Dark ? QStringLiteral("share_dark") : QStringLiteral("share_light"));
        page->picture()->grab().save(QDir(TestEnv::outputDir(QStringLiteral("share_image_page")))
                                         .filePath(mode == ThemeMode::Dark ? QStringLiteral("picture_dark.png")
                                                                           : QStringLiteral("picture_light.png")));
        OvNavigator::back(page);
        TestWindow::settle();
    }
}

// The class with Q_OBJECT is defined in this .cpp, so its generated moc code has to be included
// below it.
QTEST_MAIN(TestShareImagePage)
#include "test_share_image_page.moc"
