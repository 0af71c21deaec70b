/*
 * Captures the widget bound to a controller as PNG bytes. An OvScreenshot binds itself to the
 * controller it is given and unbinds when destroyed. capture() waits briefly, renders the widget
 * in horizontal slices, and hands them to a worker that stacks them top to bottom and encodes the
 * result. The slices must share one size, since stitching takes its dimensions from the first.
 */
#include "widgets/ov_screenshot/ov_screenshot.h"

#include <cmath>
#include <cstring>

#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <qcoro/qcorotimer.h>

#include "core/services/worker_manger_utils.h"
#include "widgets/ov_screenshot/ov_png_encoder.h"

namespace {

// Slices are drawn as RGBA and copied unblended into one RGB picture, then encoded.
QByteArray stitch(QList<QImage> slices)
{
    if (slices.isEmpty())
        return QByteArray();
    const int width = slices.first().width();
    const int sliceHeight = slices.first().height();
    QImage whole(width, sliceHeight * int(slices.size()), QImage::Format_RGB888);
    if (whole.isNull())
        return QByteArray();
    for (int i = 0; i < slices.size(); ++i) {
        const QImage rgb = slices[i].convertToFormat(QImage::Format_RGB888);
        // Copied row by row because scan lines are padded to 4 bytes: a row 5 pixels wide has 15
        // bytes of data in a 16-byte line.
        for (int y = 0; y < sliceHeight; ++y)
            std::memcpy(whole.scanLine(i * sliceHeight + y), rgb.constScanLine(y), size_t(width) * 3);
        // Drops the list's reference to a slice once it is copied, to hold down peak memory.
        slices[i] = QImage();
    }
    return OvPngEncoder::encodeRgb(whole, 2);
}

} // namespace

ScreenshotController::ScreenshotController(QObject *parent)
    : QObject(parent)
{ }

int ScreenshotController::sliceCount(qreal logicalHeight, qreal pixelRatio)
{
    const qreal pixels = logicalHeight * pixelRatio;
    // A height of 20000 px gives 2 slices; 60000 px would need 4 but is held at 3 of 20000 px
    // each. A height of zero still gives 1, so callers can divide by the result.
    return qBound(1, int(std::ceil(pixels / sliceLimit)), maxSlices);
}

void ScreenshotController::bind(OvScreenshot *boundary)
{
    m_boundary = boundary;
}

void ScreenshotController::unbind(OvScreenshot *boundary)
{
    // If another boundary has been bound since, the old one's destruction must not clear it.
    if (m_boundary == boundary)
        m_boundary = nullptr;
}

QCoro::Task<std::optional<QByteArray>> ScreenshotController::capture()
{
    // The widget can be deleted while the coroutine is suspended; the guarded pointer then turns
    // null, which the second check after the pause catches.
    QPointer<OvScreenshot> boundary = m_boundary;
    if (!boundary || !boundary->isVisible())
        co_return std::nullopt;
    const QWindow *window = boundary->window()->windowHandle();
    const qreal ratio = window ? window->devicePixelRatio() : 1.0;

    QTimer pause;
    pause.setSingleShot(true);
    pause.start(100);
    co_await pause;
    if (!boundary || !boundary->isVisible())
        co_return std::nullopt;

    const qreal width = boundary->width();
    const qreal height = boundary->height();
    qDebug().noquote()
        << QStringLiteral("boundary width: %1, height: %2, devicePixelRatio: %3").arg(width).arg(height).arg(ratio);
    const int slices = sliceCount(height, ratio);
    const qreal sliceLogical = height / slices;
    const int pixelWidth = int(std::ceil(width * ratio));
    const int pixelHeight = int(std::ceil(sliceLogical * ratio));
    // Widened to 64 bits before multiplying, so a huge picture cannot overflow the product and
    // slip under the limit.
    if (pixelWidth <= 0 || pixelHeight <= 0 || qint64(pixelWidth) * pixelHeight * slices > maxPixels) {
        qWarning("capture refused: %d x %d pixels in %d slices", pixelWidth, pixelHeight, slices);
        co_return std::nullopt;
    }

    QList<QImage> images;
    for (int i = 0; i < slices; ++i) {
        QImage image(pixelWidth, pixelHeight, QImage::Format_RGBA8888);
        if (image.isNull())
            co_return std::nullopt;
        // With the ratio set, render() works in logical coordinates while filling physical pixels:
        // at ratio 2, a view 400 wide fills 800 pixels.
        image.setDevicePixelRatio(ratio);
        // A new QImage holds uninitialised memory, so whatever the widget leaves unpainted needs a
        // defined value.
        image.fill(Qt::transparent);
        const QRect source(0, int(std::floor(sliceLogical * i)), int(std::ceil(width)), int(std::ceil(sliceLogical)));
        // The region's top-left corner is drawn at the image's origin, so each slice begins at its
        // own row 0.
        boundary->render(&image, QPoint(0, 0), QRegion(source));
        images.append(image);
    }
    const QByteArray png = co_await WorkerMangerUtils::execute(
        [images = std::move(images)]() mutable { return stitch(std::move(images)); });
    if (png.isEmpty())
        co_return std::nullopt;
    co_return png;
}

OvScreenshot::OvScreenshot(QWidget *child, ScreenshotController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child)
        layout->addWidget(child);
    if (controller)
        controller->bind(this);
}

OvScreenshot::~OvScreenshot()
{
    if (m_controller)
        m_controller->unbind(this);
}
