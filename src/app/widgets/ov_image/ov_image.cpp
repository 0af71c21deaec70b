/*
 * Shows one picture from an asset, a local file or a web address, with a placeholder until it is
 * there. load() clears the old picture and picks the route: assets are settled at once, the rest
 * goes through a coroutine that ends in apply(). Raster results end in show() or fail(), which
 * update the placeholder, repaint and emit loaded(). Fit and tint act only while painting, so
 * changing them needs no new load.
 */
#include "widgets/ov_image/ov_image.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QUrl>

#include "core/utils/file_utils.h"
#include "core/utils/task_utils.h"
#include "widgets/ov_assets/ov_assets.h"
#include "widgets/ov_image/ov_default_cache_manager.h"
#include "widgets/ov_theme/ov_theme_utils.h"

namespace {

QImage readPicture(const QString &file)
{
    QImageReader reader(file);
    reader.setAutoTransform(true);
    return reader.read();
}

// A picture file read and decoded off the GUI thread: a FIFO or a device is never opened, a huge file never read.
QImage readFilePicture(const QString &path)
{
    FileBytes read = FileUtils::readRegularFile(path, FileUtils::maxPictureBytes);
    if (!read.isOk())
        return QImage();
    // The buffer works on read.bytes without copying, so read has to live until the picture is
    // decoded.
    QBuffer buffer(&read.bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return QImage();
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    return reader.read();
}

QImage tinted(const QImage &picture, const QColor &tint)
{
    // The painter needs a format with alpha, since the tint is shaped by it.
    QImage out = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&out);
    // SourceIn keeps the picture's alpha and takes the colour from the tint: a half-transparent
    // black pixel under opaque red becomes half-transparent red.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(out.rect(), tint);
    return out;
}

// The file of a local path, or the cached file of a network address.
QCoro::Task<QImage> pictureOf(QString path, bool network)
{
    if (network) {
        const OvCachedFile file = co_await OvDefaultCacheManager::instance()->getFile(QUrl(path));
        if (!file.isOk())
            co_return QImage();
        // From here a downloaded picture is read like a local file, with the same size limit.
        path = file.path;
    }
    co_return co_await TaskUtils::onPool([path] { return readFilePicture(path); });
}

} // namespace

OvImage::OvImage(const QString &path, QWidget *parent)
    : QWidget(parent)
    , m_path(path)
{
    // The placeholder colour depends on the theme and is looked up at each paint, so a repaint is
    // enough.
    connect(&OvThemeUtils::appTheme(), &ObservableBase::changed, this, qOverload<>(&QWidget::update));
    load();
}

void OvImage::setPath(const QString &path)
{
    // Setting the same path does nothing, even after a failed load.
    if (path == m_path)
        return;
    m_path = path;
    load();
}

void OvImage::setPlaceholder(QWidget *placeholder)
{
    if (m_placeholder)
        m_placeholder->deleteLater();
    m_placeholder = placeholder;
    // The widget takes over the placeholder. setParent() hides a widget, so placePlaceholder() has
    // to follow to show it again.
    if (placeholder)
        placeholder->setParent(this);
    placePlaceholder();
}

void OvImage::setFit(Fit fit)
{
    m_fit = fit;
    update();
}

void OvImage::setTintColor(std::optional<QColor> tint)
{
    m_tint = tint;
    update();
}

QColor OvImage::placeholderColor() const
{
    return OvThemeUtils::getColors(this).isDark ? QColor(0xFF333333) : QColor(0xFFE8E8E8);
}

void OvImage::load()
{
    // Numbers each load so that a late result can be told apart: if path A starts load 1 and path
    // B load 2, A's picture arrives with 1 while m_load is 2, and apply() drops it.
    const quint64 load = ++m_load;
    // The old picture goes first, so it is not shown under the new path while that one loads.
    m_picture = QImage();
    m_vector = false;
    placePlaceholder();
    update();
    const bool network = m_path.startsWith(QLatin1String("http://")) || m_path.startsWith(QLatin1String("https://"));
    if (m_path.isEmpty()) {
        fail();
    } else if (!network && m_path.startsWith(QLatin1String("assets/"))) {
        if (OvAssets::isVector(m_path)) {
            // A vector asset is not decoded here; paintEvent() hands its path to OvAssets at each
            // paint.
            m_vector = true;
            placePlaceholder();
            Q_EMIT loaded(true);
        } else {
            // Raster assets are read within this call, so loaded() is emitted before load()
            // returns.
            const QString resource = OvAssets::resolve(m_path);
            QImage picture = resource.isEmpty() ? QImage() : readPicture(resource);
            picture.isNull() ? fail() : show(std::move(picture));
        }
    } else {
        // The lambda captures nothing and gets its values as parameters: those are copied into the
        // coroutine, while captures would vanish with the lambda object at the end of this
        // statement.
        TaskUtils::fireAndForget(
            [](QPointer<OvImage> image, QString path, bool network, quint64 which) -> QCoro::Task<> {
                QImage picture = co_await pictureOf(path, network);
                if (image)
                    image->apply(std::move(picture), which);
            }(this, m_path, network, load),
            QStringLiteral("picture"));
    }
}

void OvImage::apply(QImage picture, quint64 which)
{
    if (which != m_load)
        return; // the path changed meanwhile
    picture.isNull() ? fail() : show(std::move(picture));
}

void OvImage::show(QImage picture)
{
    m_picture = std::move(picture);
    placePlaceholder();
    update();
    Q_EMIT loaded(true);
}

void OvImage::fail()
{
    m_picture = QImage();
    m_vector = false;
    placePlaceholder();
    update();
    Q_EMIT loaded(false);
}

// Visibility follows hasPicture(), so this has to run after m_picture or m_vector has changed, not
// before.
void OvImage::placePlaceholder()
{
    if (!m_placeholder)
        return;
    m_placeholder->setGeometry(rect());
    m_placeholder->setVisible(!hasPicture());
}

void OvImage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placePlaceholder();
}

// Centres the scaled picture in the area; the result may reach beyond it. A 200 x 200 picture in a
// 100 x 50 area becomes 50 x 50 at (25, 0) with Contain, 100 x 100 at (0, -25) with Cover, and
// stays 200 x 200 at (-50, -75) with None.
QRectF OvImage::placement(QSizeF picture, const QRectF &area, Fit fit)
{
    // Also keeps the divisions for FitWidth and FitHeight away from a width or height of 0.
    if (picture.isEmpty())
        return area;
    QSizeF size = picture;
    switch (fit) {
    case Fit::Fill:
        return area;
    case Fit::Contain:
        size = picture.scaled(area.size(), Qt::KeepAspectRatio);
        break;
    case Fit::Cover:
        size = picture.scaled(area.size(), Qt::KeepAspectRatioByExpanding);
        break;
    case Fit::FitWidth:
        size = QSizeF(area.width(), picture.height() * area.width() / picture.width());
        break;
    case Fit::FitHeight:
        size = QSizeF(picture.width() * area.height() / picture.height(), area.height());
        break;
    case Fit::None:
        break;
    case Fit::ScaleDown:
        // Shrinks like Contain but does not enlarge: a picture that fits keeps its own size.
        if (picture.width() > area.width() || picture.height() > area.height())
            size = picture.scaled(area.size(), Qt::KeepAspectRatio);
        break;
    }
    return QRectF(area.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

void OvImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!hasPicture()) {
        // A placeholder widget covers the whole area itself, so the plain ground is only for when
        // there is none.
        if (!m_placeholder)
            painter.fillRect(rect(), placeholderColor());
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(rect());
    if (m_vector) {
        // The vector gets the whole rect, without m_fit; an invalid colour is passed when no tint
        // is set.
        OvAssets::paint(painter, rect(), m_path, m_tint.value_or(QColor()));
        return;
    }
    const QRectF target = placement(m_picture.size(), rect(), m_fit);
    // The tint goes onto a copy made for this paint, so m_picture keeps its colours and clearing
    // the tint brings them back.
    painter.drawImage(target, m_tint ? tinted(m_picture, *m_tint) : m_picture);
}
