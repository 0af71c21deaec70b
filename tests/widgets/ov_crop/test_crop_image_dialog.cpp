/*
 * Runs the crop screen against pictures drawn on the spot and checks the frame, the written file
 * and the ways of leaving without one. Each test gets a fresh environment and window. The dialog
 * is a coroutine that ends only when the user decides, so a helper starts it in the background,
 * returns the open dialog for the test to click on, and leaves the outcome in a member. Tests wait
 * for that member before they look at the result.
 */
#include <memory>

#include <QDir>
#include <QImageReader>
#include <QPushButton>
#include <QTest>

#include "core/utils/image_pick_utils.h"
#include "core/utils/path_utils.h"
#include "support/test_env.h"
#include "support/test_window.h"
#include "widgets/kit_test_utils.h"
#include "widgets/ov_crop/crop_area.h"
#include "widgets/ov_crop/crop_image_dialog.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_navigator/ov_route.h"

class TestCropImageDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void frameKeepsItsRatioAndStaysInside();
    void confirmWritesTheCroppedPicture();
    void cancelAndBarrierGiveNothing();

private:
    QString writePicture(const QSize &size, const char *format);
    CropImageDialog *openDialog(int width, int height, const QString &file);

    // The window is built after the environment and has to be taken down before it; init() and
    // cleanup() keep that order.
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<TestWindow> m_window;
    // Two levels: the outer one is empty while the dialog is still open, the inner one when it
    // closed without a picture.
    std::optional<std::optional<QString>> m_result;
};

// The format serves both as the file's extension and as the encoder to use. The file goes into the
// environment's root, and a second picture of the same format replaces the first.
QString TestCropImageDialog::writePicture(const QSize &size, const char *format)
{
    QImage image(size, QImage::Format_RGB32);
    // Four coloured quarters, so a look at the grab shows which part was kept.
    image.fill(QColor(0x3a7bd5));
    for (int y = 0; y < size.height(); ++y)
        for (int x = size.width() / 2; x < size.width(); ++x)
            image.setPixelColor(x, y, y < size.height() / 2 ? QColor(0xe8a33d) : QColor(0x4caf50));
    const QString path = QDir(m_env->root()).filePath(QStringLiteral("picture.") + QString::fromLatin1(format));
    image.save(path, format);
    return path;
}

// Starts the crop screen without waiting; the result lands in m_result.
CropImageDialog *TestCropImageDialog::openDialog(int width, int height, const QString &file)
{
    // Otherwise a second dialog in the same test would seem finished at once, with the first one's
    // result.
    m_result.reset();
    // The lambda captures nothing and takes all it needs as parameters, which are copied into the
    // coroutine's frame. Captures would live in the lambda object, which is gone as soon as this
    // statement ends, while the coroutine is still waiting.
    [](TestCropImageDialog *self, int w, int h, QString f) -> QCoro::Task<> {
        const std::optional<QString> result = co_await CropImageDialog::show(w, h, f);
        self->m_result = result;
    }(this, width, height, file);
    TestWindow::settle();
    // Null when no dialog opened, which is what the test with a missing file expects.
    return m_window->navigator()->findChild<CropImageDialog *>();
}

void TestCropImageDialog::init()
{
    m_env = std::make_unique<TestEnv>();
    m_window = std::make_unique<TestWindow>(QSize(1050, 720));
    KitTest::useFixedFont();
}

void TestCropImageDialog::cleanup()
{
    m_window.reset();
    m_env.reset();
}

void TestCropImageDialog::frameKeepsItsRatioAndStaysInside()
{
    CropImageDialog *dialog = openDialog(360, 480, writePicture(QSize(1600, 900), "jpeg"));
    QVERIFY(dialog);
    CropArea *area = dialog->area();
    QCOMPARE(area->height(), CropImageDialog::areaHeight);
    const auto ratioHolds = [area] {
        const QRect f = area->frame();
        // The ratio is compared by cross-multiplying, without division: 675 x 900 gives 324000 on
        // both sides. A width one pixel off changes the product by 480, which is the rounding
        // allowed.
        return qAbs(f.width() * 480 - f.height() * 360) <= 480;
    };
    QCOMPARE(area->frame(), ImagePickUtils::initialFrame(QSize(1600, 900), 360, 480));
    QVERIFY(ratioHolds());
    KitTest::grab(m_window->window(), QStringLiteral("ov_crop"), QStringLiteral("cover_crop"));

    // Dragged far to the left, the frame stops at the picture's edge.
    const QPoint centre = area->frameOnScreen().center().toPoint();
    QTest::mousePress(area, Qt::LeftButton, {}, centre);
    QTest::mouseMove(area, centre - QPoint(1000, 0));
    QTest::mouseRelease(area, Qt::LeftButton, {}, centre - QPoint(1000, 0));
    QCOMPARE(area->frame().left(), 0);
    QCOMPARE(area->frame().top(), 0);

    // Made smaller from its handle, it keeps the ratio.
    const QPoint corner = area->frameOnScreen().bottomRight().toPoint() - QPoint(4, 4);
    QTest::mousePress(area, Qt::LeftButton, {}, corner);
    QTest::mouseMove(area, corner - QPoint(60, 10));
    QTest::mouseRelease(area, Qt::LeftButton, {}, corner - QPoint(60, 10));
    // Smaller than the picture's full height of 900, so the handle really resized the frame and
    // did not just move it.
    QVERIFY(area->frame().height() < 900);
    QVERIFY(ratioHolds());
    // Made larger than the picture allows, it stops at the bottom edge.
    const QPoint corner2 = area->frameOnScreen().bottomRight().toPoint() - QPoint(4, 4);
    QTest::mousePress(area, Qt::LeftButton, {}, corner2);
    QTest::mouseMove(area, corner2 + QPoint(2000, 0));
    QTest::mouseRelease(area, Qt::LeftButton, {}, corner2 + QPoint(2000, 0));
    QVERIFY(QRect(0, 0, 1600, 900).contains(area->frame()));
    // One pixel short of 900 is accepted, since keeping the ratio in whole pixels may cost one.
    QVERIFY(area->frame().height() >= 899);
    QVERIFY(ratioHolds());
    KitTest::grab(m_window->window(), QStringLiteral("ov_crop"), QStringLiteral("cover_crop_moved"));
}

void TestCropImageDialog::confirmWritesTheCroppedPicture()
{
    CropImageDialog *dialog = openDialog(300, 300, writePicture(QSize(1023, 767), "png"));
    QVERIFY(dialog);
    // Read before the click, because the dialog goes away after confirming.
    const QRect frame = dialog->area()->frame();
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cropConfirm")), Qt::LeftButton);
    QTRY_VERIFY(m_result.has_value());
    // The outer value only says that the dialog has ended; this one says that it gave a path.
    QVERIFY(m_result->has_value());
    const QString path = **m_result;
    QVERIFY(path.startsWith(QDir(PathUtils::tempDir()).filePath(QStringLiteral("image/"))));
    QImageReader reader(path);
    // Makes the reader judge by the bytes and not by the extension, so the check below proves the
    // real encoding.
    reader.setDecideFormatFromContent(true);
    QCOMPARE(reader.format(), QByteArray("png"));
    // The frame counts picture pixels, so the crop must come out at exactly its size, without
    // scaling to the 300 x 300 asked for.
    QCOMPARE(reader.read().size(), frame.size());
    QTRY_VERIFY(!m_window->navigator()->findChild<CropImageDialog *>());
}

void TestCropImageDialog::cancelAndBarrierGiveNothing()
{
    const QString file = writePicture(QSize(800, 800), "bmp");
    CropImageDialog *dialog = openDialog(1920, 1080, file);
    QVERIFY(dialog);
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cropCancel")), Qt::LeftButton);
    QTRY_VERIFY(m_result.has_value());
    QVERIFY(!m_result->has_value());

    QVERIFY(openDialog(1920, 1080, file));
    // A point in the route's corner, beside the dialog, so the click falls on the barrier.
    QTest::mouseClick(m_window->navigator()->topRoute(), Qt::LeftButton, {}, QPoint(5, 5));
    QTRY_VERIFY(m_result.has_value());
    QVERIFY(!m_result->has_value());

    // A file that is no picture opens nothing.
    QVERIFY(!openDialog(300, 300, QDir(m_env->root()).filePath(QStringLiteral("missing.png"))));
    // The coroutine must still finish, with an empty inner value, or a caller awaiting it would
    // hang.
    QTRY_VERIFY(m_result.has_value());
    QVERIFY(!m_result->has_value());
    // None of the three attempts may leave a file in the folder that confirming writes to.
    QVERIFY(QDir(QDir(PathUtils::tempDir()).filePath(QStringLiteral("image"))).isEmpty());
}

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included here, after the definition.
QTEST_MAIN(TestCropImageDialog)
#include "test_crop_image_dialog.moc"
