/*
 * Tests the capture of a widget, including one too tall for a single slice, and the encoder that
 * writes the PNG. An OvScreenshot ties a widget to a ScreenshotController, and awaiting the
 * controller's capture() gives the PNG bytes or nothing. The tall case compares pixels around a
 * colour change, while the encoder case decodes its own output and also reads the raw row filters.
 * Expected sizes are in device pixels at ratio 2, which main sets before it creates the
 * application.
 */
#include <optional>

#include <QApplication>
#include <QPainter>
#include <QRandomGenerator>
#include <QTest>
#include <QtEndian>

#include "support/test_env.h"
#include "widgets/kit_test_utils.h"
#include "widgets/ov_screenshot/ov_png_encoder.h"
#include "widgets/ov_screenshot/ov_screenshot.h"

namespace {

// A tall strip: red above the middle, blue below, with a green line just above the middle and a yellow one
// just below, so a slice that is off by one row shows.
class Strip final : public QWidget
{
public:
    explicit Strip(int height) { setFixedSize(40, height); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const int middle = height() / 2;
        p.fillRect(0, 0, width(), middle, Qt::red);
        p.fillRect(0, middle, width(), height() - middle, Qt::blue);
        p.fillRect(0, middle - 1, width(), 1, Qt::green);
        p.fillRect(0, middle, width(), 1, Qt::yellow);
    }
};

// The filter byte of every row of an RGB PNG, read back from its IDAT stream.
QList<int> rowFilters(const QByteArray &png, int width, int height)
{
    QByteArray stream;
    // Chunks start after the 8-byte signature. Each holds a 4-byte length, a 4-byte type, the data
    // and a 4-byte checksum, so the next one begins 12 + length bytes further on. The image data
    // may be spread over several IDAT chunks and has to be joined before it is unpacked.
    for (qsizetype at = 8; at + 8 <= png.size();) {
        const quint32 length = qFromBigEndian<quint32>(png.constData() + at);
        if (png.mid(at + 4, 4) == "IDAT")
            stream += png.mid(at + 8, length);
        at += 12 + length;
    }
    const qsizetype rowBytes = qsizetype(width) * 3 + 1;
    // qUncompress wants the unpacked size as four big-endian bytes ahead of the zlib stream, and
    // IDAT data has no such prefix. For 37 by 23 pixels a row is 112 bytes with its filter byte,
    // 2576 in all.
    QByteArray sized(4, 0);
    qToBigEndian(quint32(rowBytes * height), sized.data());
    const QByteArray raw = qUncompress(sized + stream);
    QList<int> filters;
    // If unpacking fails or comes up short, the list has fewer entries instead of reading past the
    // end.
    for (int y = 0; y < height && (y + 1) * rowBytes <= raw.size(); ++y)
        filters << int(raw[y * rowBytes]);
    return filters;
}

} // namespace

class TestOvScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void sliceCount_data();
    void sliceCount();
    void tallViewIsStitchedFromTwoSlices();
    void nothingWhenTheViewIsNotShown();
    void refusesAPictureThatWouldExhaustMemory();
    void pngKeepsPixelsWithTheSubFilter();
};

void TestOvScreenshot::sliceCount_data()
{
    QTest::addColumn<qreal>("height");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<int>("slices");
    QTest::newRow("1,000 at ratio 2") << 1000.0 << 2.0 << 1;
    QTest::newRow("exactly one slice") << 8192.0 << 2.0 << 1;
    QTest::newRow("one pixel more") << 8192.5 << 2.0 << 2;
    QTest::newRow("10,000 at ratio 2") << 10000.0 << 2.0 << 2;
    QTest::newRow("at most three") << 100000.0 << 1.0 << 3;
}

void TestOvScreenshot::sliceCount()
{
    QFETCH(qreal, height);
    QFETCH(qreal, ratio);
    QFETCH(int, slices);
    QCOMPARE(ScreenshotController::sliceCount(height, ratio), slices);
}

void TestOvScreenshot::tallViewIsStitchedFromTwoSlices()
{
    // Declared before the window so that it outlives the OvScreenshot, which the window deletes as
    // its child.
    ScreenshotController controller;
    QWidget window;
    window.resize(100, 100);
    auto *shot = new OvScreenshot(new Strip(10000), &controller, &window);
    shot->resize(40, 10000);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.windowHandle()->devicePixelRatio(), 2.0);
    const std::optional<QByteArray> png = await(controller.capture());
    QVERIFY(png);
    const QImage picture = QImage::fromData(*png, "PNG");
    QCOMPARE(picture.size(), QSize(80, 20000));
    QVERIFY(!picture.hasAlphaChannel());
    // The strip changes colour at logical row 5000, device row 10000. Each one-row line covers two
    // device rows, green 9998 and 9999 and yellow 10000 and 10001, so blue starts at 10002.
    QCOMPARE(picture.pixelColor(10, 0), QColor(Qt::red));
    QCOMPARE(picture.pixelColor(10, 9997), QColor(Qt::red));
    QCOMPARE(picture.pixelColor(10, 9998), QColor(Qt::green));
    QCOMPARE(picture.pixelColor(10, 9999), QColor(Qt::green));
    QCOMPARE(picture.pixelColor(10, 10000), QColor(Qt::yellow));
    QCOMPARE(picture.pixelColor(10, 10002), QColor(Qt::blue));
    QCOMPARE(picture.pixelColor(79, 19999), QColor(Qt::blue));
}

void TestOvScreenshot::nothingWhenTheViewIsNotShown()
{
    ScreenshotController unbound;
    QVERIFY(!await(unbound.capture()));
    ScreenshotController controller;
    {
        OvScreenshot hidden(new Strip(100), &controller);
        QVERIFY(!await(controller.capture()));
    }
    QVERIFY(!controller.boundary());
    QVERIFY(!await(controller.capture()));
}

void TestOvScreenshot::refusesAPictureThatWouldExhaustMemory()
{
    ScreenshotController controller;
    QWidget window;
    window.resize(100, 100);
    auto *shot = new OvScreenshot(nullptr, &controller, &window);
    shot->resize(3000, 30000); // 6000 by 60000 pixels at ratio 2
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Has to be registered before the capture. The test also fails if no matching warning arrives,
    // so an empty result alone is not enough.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("capture refused")));
    QVERIFY(!await(controller.capture()));
}

void TestOvScreenshot::pngKeepsPixelsWithTheSubFilter()
{
    // A row of 37 pixels is 111 bytes, which QImage pads to 112, so padding copied into the PNG
    // would show.
    QImage image(37, 23, QImage::Format_RGB888);
    QRandomGenerator random(20240601);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, QColor::fromRgb(random.generate() & 0xFFFFFF));
    }
    const QByteArray png = OvPngEncoder::encodeRgb(image);
    QCOMPARE(QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB888), image);
    QCOMPARE(rowFilters(png, 37, 23), QList<int>(23, 1));
    QVERIFY(OvPngEncoder::encodeRgb(QImage()).isEmpty());
}

int main(int argc, char *argv[])
{
    // Every window at pixel ratio 2, as on a high-density display.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    KitTest::useFixedFont();
    TestOvScreenshot test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_ov_screenshot.moc"
