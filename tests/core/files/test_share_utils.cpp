/*
 * Tests sharing, saving screenshots and picking images, with small fakes in place of the platform
 * services. A test registers a fake in PlatformServices, awaits the helper under test, and then
 * reads what the fake received and what UiRecorder logged. The fakes can also throw or return
 * nothing, which lets one test walk through every outcome in turn. The image tests encode pictures
 * in memory, crop them to files in the temp folder and read those back.
 */
#include "test_share_utils.h"

#include <stdexcept>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTest>

#include "core/utils/image_pick_utils.h"
#include "core/utils/image_utils.h"
#include "core/utils/path_utils.h"
#include "core/utils/screenshot_source.h"
#include "core/utils/share_utils.h"
#include "platform/file_dialog_service.h"
#include "platform/linux/linux_photo_library.h"
#include "platform/platform_services.h"
#include "platform/share_service.h"

namespace {

// Keeps the last successful share. A failing call throws before anything is stored, so the earlier
// values stay in place.
class RecordingShare final : public ShareService
{
public:
    QList<ShareItem> items;
    QString text;
    bool fail = false;

    QCoro::Task<> share(QList<ShareItem> shared, QString withText) override
    {
        if (fail)
            throw std::runtime_error("没有分享目标");
        items = shared;
        text = withText;
        co_return;
    }
};

// Plays the three outcomes of a capture: no picture while the optional is empty, the given bytes,
// or an exception when fail is set.
class FixedSource final : public ScreenshotSource
{
public:
    std::optional<QByteArray> picture;
    bool fail = false;

    QCoro::Task<std::optional<QByteArray>> capture() override
    {
        if (fail)
            throw std::runtime_error("截图出错");
        // A copy: QCoro 0.8 moves from a non-const lvalue given to co_return.
        co_return std::optional<QByteArray>(picture);
    }
};

// Accepts every image and keeps the bytes and the quality, so a test can check what was handed
// over.
class AcceptingLibrary final : public PhotoLibraryService
{
public:
    QByteArray saved;
    int quality = 0;

    QCoro::Task<Answer> saveImage(QByteArray bytes, int q, QString) override
    {
        saved = bytes;
        quality = q;
        co_return Answer{true, QString()};
    }
};

// Only openImage() has a scripted answer; an empty one stands for a cancelled dialog.
class ImageDialogs final : public FileDialogService
{
public:
    std::optional<QString> image;

    QCoro::Task<std::optional<QString>> openFile(QString, QStringList) override { co_return std::nullopt; }
    QCoro::Task<std::optional<QString>> openImage(QString) override { co_return std::optional<QString>(image); }
    QCoro::Task<std::optional<QString>> savePath(QString, QString, QString) override { co_return std::nullopt; }
};

// Builds a one-colour picture in the named format. The buffer writes straight into the returned
// array, so no file is needed.
QByteArray encoded(const QSize &size, const char *format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

} // namespace

void TestShareUtils::init()
{
    m_env = std::make_unique<TestEnv>();
    m_ui = std::make_unique<UiRecorder>();
}

void TestShareUtils::cleanup()
{
    // The registered fakes would otherwise stay in the shared registry and serve the next test.
    PlatformServices::remove<ShareService>();
    PlatformServices::remove<PhotoLibraryService>();
    m_ui.reset();
    m_env.reset();
}

void TestShareUtils::textFileIsWrittenInTheTempFolderAndShared()
{
    auto share = std::make_shared<RecordingShare>();
    PlatformServices::put<ShareService>(share);

    await(ShareUtils::shareTxtFile(QStringLiteral("甲/乙 - 作者"), QStringLiteral("全文")));
    // The slash in the title becomes its full-width form, so the file lies directly in the temp
    // folder and the share text shows the same cleaned name.
    const QString path = QDir(PathUtils::tempDir()).filePath(QStringLiteral("甲／乙 - 作者.txt"));
    QCOMPARE(share->items.size(), 1);
    QCOMPARE(share->items.first().path, path);
    QCOMPARE(share->text, QStringLiteral("分享 - 甲／乙 - 作者.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QStringLiteral("全文").toUtf8());
    // A successful share is silent; only the failure below raises a toast, which carries the text
    // of the exception.
    QVERIFY(m_ui->log().isEmpty());

    share->fail = true;
    await(ShareUtils::shareFile(path));
    QCOMPARE(m_ui->log(), QStringList({QStringLiteral("toast:分享失败:没有分享目标")}));
}

void TestShareUtils::screenshotShareReportsEveryOutcome()
{
    auto share = std::make_shared<RecordingShare>();
    PlatformServices::put<ShareService>(share);
    auto source = std::make_shared<FixedSource>();

    // The source has no picture yet: this is the first of three runs, followed by one that
    // succeeds and one that throws.
    await(ShareUtils::shareScreenshot(source));
    source->picture = QByteArray("jpeg bytes");
    await(ShareUtils::shareScreenshot(source));
    QCOMPARE(share->items.size(), 1);
    QCOMPARE(share->items.first().bytes, QByteArray("jpeg bytes"));
    QCOMPARE(share->items.first().type, QStringLiteral("jpg"));
    QCOMPARE(share->text, QStringLiteral("分享"));
    source->fail = true;
    await(ShareUtils::shareScreenshot(source));

    const QString loading = QStringLiteral("loading:正在生成图片…");
    const QString dismiss = QStringLiteral("dismiss:正在生成图片…");
    // The log reads as three groups: loading, toast, dismiss for no picture; loading, dismiss for
    // success; and loading, toast with reason, dismiss for the exception. The loading notice has
    // to go away on every path, and a failure toast comes before it does.
    QCOMPARE(m_ui->log(),
        QStringList({loading, QStringLiteral("toast:分享失败"), dismiss, loading, dismiss, loading,
            QStringLiteral("toast:分享失败:截图出错"), dismiss}));
    QCOMPARE(m_ui->bridge().openLoadings, 0);
}

void TestShareUtils::screenshotSaveReportsEveryOutcome()
{
    auto source = std::make_shared<FixedSource>();
    PlatformServices::put<PhotoLibraryService>(std::make_shared<LinuxPhotoLibrary>());

    // Four runs follow: no picture, a library that is not available, one that accepts the image,
    // and a capture that throws.
    await(ShareUtils::saveScreenshot(source));
    source->picture = QByteArray("jpeg bytes");
    // There is no photo library here: the save ends with its failure toast, which says so.
    await(ShareUtils::saveScreenshot(source));
    auto library = std::make_shared<AcceptingLibrary>();
    // Takes the place of the Linux library registered above, so the next save reaches the
    // accepting fake.
    PlatformServices::put<PhotoLibraryService>(library);
    await(ShareUtils::saveScreenshot(source));
    QCOMPARE(library->saved, QByteArray("jpeg bytes"));
    QCOMPARE(library->quality, 90);
    source->fail = true;
    await(ShareUtils::saveScreenshot(source));

    // Loading and dismiss entries are left out here; the counter at the end checks that they
    // balance.
    QStringList toasts;
    for (const QString &entry : m_ui->log()) {
        if (entry.startsWith(QStringLiteral("toast:")))
            toasts << entry;
    }
    // The missing picture is reported with a full-width colon and "null", the two other failures
    // with an ASCII colon and their reason.
    QCOMPARE(toasts,
        QStringList({QStringLiteral("toast:保存失败：null"),
            QStringLiteral("toast:保存失败:") + QString::fromUtf8(LinuxPhotoLibrary::notAvailable),
            QStringLiteral("toast:已保存至图库"), QStringLiteral("toast:保存失败:截图出错")}));
    QCOMPARE(m_ui->bridge().openLoadings, 0);
}

void TestImagePickUtils::init()
{
    m_env = std::make_unique<TestEnv>();
}

void TestImagePickUtils::cleanup()
{
    // The cropper is kept outside the test object, and the one set in the pick test refers to a
    // local list of that test, so it has to be cleared before anything can call it again.
    ImagePickUtils::setCropper({});
    PlatformServices::remove<FileDialogService>();
    m_env.reset();
}

// A 1600x900 picture and a 360x480 target give a frame of 675x900, limited by the height; 900x1600
// gives 900x1200, limited by the width.
void TestImagePickUtils::frameKeepsTheAspectRatio_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("cover from landscape") << QSize(1600, 900) << 360 << 480;
    QTest::newRow("cover from portrait") << QSize(900, 1600) << 360 << 480;
    QTest::newRow("avatar") << QSize(1023, 767) << 300 << 300;
    // The target is larger than the picture, so only its ratio counts: 333 wide calls for 333 *
    // 1080 / 1920 = 187.3 high, which has to be rounded.
    QTest::newRow("background wider than the picture") << QSize(333, 1000) << 1920 << 1080;
    QTest::newRow("tiny") << QSize(3, 1) << 360 << 480;
}

void TestImagePickUtils::frameKeepsTheAspectRatio()
{
    QFETCH(QSize, picture);
    QFETCH(int, width);
    QFETCH(int, height);
    const QRect frame = ImagePickUtils::initialFrame(picture, width, height);
    QVERIFY(QRect(QPoint(0, 0), picture).contains(frame));
    // Within one pixel of the ratio, and as large as the picture allows on one side.
    QVERIFY2(qAbs(double(frame.width()) * height / width - frame.height()) <= 1.0 + double(height) / width,
        qPrintable(QStringLiteral("%1x%2").arg(frame.width()).arg(frame.height())));
    // A frame that touches neither pair of edges could still grow, so one side has to match the
    // picture exactly.
    QVERIFY(frame.width() == picture.width() || frame.height() == picture.height());
}

void TestImagePickUtils::cropKeepsJpegAndMakesPngOtherwise()
{
    // The frame is 675x900 and fits every picture in the loop, since all are encoded at the same
    // size.
    const QRect frame = ImagePickUtils::initialFrame(QSize(1600, 900), 360, 480);
    for (const char *format : {"jpeg", "png", "bmp", "ppm"}) {
        const std::optional<QString> path = await(ImagePickUtils::cropToFile(encoded(QSize(1600, 900), format), frame));
        QVERIFY2(path.has_value(), format);
        QVERIFY(path->startsWith(QDir(PathUtils::tempDir()).filePath(QStringLiteral("image/"))));
        // The name ends in .jpg whatever the content is, so the reader below must detect the
        // format from the bytes.
        QVERIFY(path->endsWith(QStringLiteral(".jpg")));
        QImageReader reader(*path);
        reader.setDecideFormatFromContent(true);
        // JPEG and BMP keep their format, while PNG and PPM both come out as PNG.
        const QByteArray expected
            = (qstrcmp(format, "jpeg") == 0 || qstrcmp(format, "bmp") == 0) ? QByteArray(format) : "png";
        QCOMPARE(reader.format(), expected);
        const QImage cropped = reader.read();
        QCOMPARE(cropped.size(), frame.size());
        // For a 3:4 frame width * 4 equals height * 3, here 2700 on both sides; the margin of 4 is
        // worth one pixel of width.
        QVERIFY(qAbs(cropped.width() * 4 - cropped.height() * 3) <= 4);
    }
    QVERIFY(!await(ImagePickUtils::cropToFile(QByteArray("not a picture"), frame)).has_value());
    // The frame starts at 50,50, outside the 10x10 picture. Like undecodable bytes, this gives no
    // path instead of an empty image.
    QVERIFY(!await(ImagePickUtils::cropToFile(encoded(QSize(10, 10), "png"), QRect(50, 50, 5, 5))).has_value());
}

void TestImagePickUtils::localAssetsDecode()
{
    const QImage icon = await(ImageUtils::loadLocal(QStringLiteral("assets/icons/ic_common_back.svg")));
    QVERIFY(!icon.isNull());
    // A picture that cannot be loaded comes back as a null image, not as an exception.
    QVERIFY(await(ImageUtils::loadLocal(QStringLiteral("assets/papers/none.png"))).isNull());
}

void TestImagePickUtils::pickGoesThroughDialogThenCropper()
{
    auto dialogs = std::make_shared<ImageDialogs>();
    PlatformServices::put<FileDialogService>(dialogs);
    QStringList asked;
    // Notes the size and file it was given and returns a path that is recognisably its own.
    ImagePickUtils::setCropper([&asked](int w, int h, QString file) -> QCoro::Task<std::optional<QString>> {
        asked << QStringLiteral("%1x%2 %3").arg(w).arg(h).arg(file);
        // The inner lambda captures nothing and takes the path by value, so the coroutine owns its
        // copy; captures would live in the lambda object, which may be gone when the coroutine
        // resumes.
        return [](QString f) -> QCoro::Task<std::optional<QString>> { co_return f + QStringLiteral(".cropped"); }(file);
    });

    // The dialog has no answer yet, which counts as cancelled, and the cropper must then not be
    // called at all.
    QVERIFY(!await(ImagePickUtils::pickImage(360, 480)).has_value());
    QVERIFY(asked.isEmpty());
    dialogs->image = QStringLiteral("/p/a.png");
    // The result is the cropper's answer, not the path from the dialog.
    QCOMPARE(await(ImagePickUtils::pickImage(360, 480)), std::optional<QString>(QStringLiteral("/p/a.png.cropped")));
    QCOMPARE(asked, QStringList({QStringLiteral("360x480 /p/a.png")}));
}
