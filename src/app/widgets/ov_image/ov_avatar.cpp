/*
 * Draws a picture clipped to a circle, or the fallback asset while m_picture is null. The
 * constructor starts the fetch for an accepted address; when the cache answers, the picture is
 * stored, a repaint is requested and loaded() is emitted. The address is fixed at construction, so
 * a widget fetches at most once.
 */
#include "widgets/ov_image/ov_avatar.h"

#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QUrl>

#include "core/utils/task_utils.h"
#include "widgets/ov_assets/ov_assets.h"
#include "widgets/ov_image/ov_default_cache_manager.h"

namespace {

// The coroutine may outlast its widget, so it holds a QPointer and its own copies of the address
// and the callback.
QCoro::Task<> fetchInto(QPointer<OvAvatar> avatar, QUrl url, std::function<void(OvAvatar *, QImage)> done)
{
    const OvCachedFile file = co_await OvDefaultCacheManager::instance()->getFile(url);
    if (!avatar)
        co_return;
    // Stays null after a failed download or an undecodable file, which keeps the fallback on
    // screen and makes loaded() report false.
    QImage picture;
    if (file.isOk()) {
        QImageReader reader(file.path);
        reader.setAutoTransform(true);
        picture = reader.read();
    }
    done(avatar, std::move(picture));
}

} // namespace

OvAvatar::OvAvatar(const QString &address, int diameter, QWidget *parent)
    : QWidget(parent)
    , m_address(address)
{
    setFixedSize(diameter, diameter);
    if (isWebAddress(address))
        fetch();
}

bool OvAvatar::isWebAddress(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

void OvAvatar::setOutline(const QColor &color, qreal width)
{
    m_outline = color;
    m_outlineWidth = width;
    update();
}

void OvAvatar::setOpacity(qreal opacity)
{
    m_opacity = opacity;
    update();
}

void OvAvatar::fetch()
{
    // The callback is written inside the member because it touches the private m_picture, which
    // the free function cannot.
    TaskUtils::fireAndForget(fetchInto(this, QUrl(m_address),
                                 [](OvAvatar *avatar, QImage picture) {
                                     avatar->m_picture = std::move(picture);
                                     avatar->update();
                                     Q_EMIT avatar->loaded(!avatar->m_picture.isNull());
                                 }),
        QStringLiteral("avatar picture"));
}

void OvAvatar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setOpacity(m_opacity);
    // The pen is centred on the ellipse, so the circle moves in by half the line: a diameter of 40
    // with a line of 2 gives a circle from 1 to 39, and the line covers 0 to 2 without being cut
    // at the edge.
    const QRectF circle
        = QRectF(rect()).adjusted(m_outlineWidth / 2, m_outlineWidth / 2, -m_outlineWidth / 2, -m_outlineWidth / 2);
    QPainterPath clip;
    clip.addEllipse(circle);
    painter.save();
    painter.setClipPath(clip);
    if (!m_picture.isNull()) {
        // Covers the circle: the shorter side fills it, the longer one is cut evenly.
        const QSizeF size = QSizeF(m_picture.size()).scaled(circle.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(circle.center().x() - size.width() / 2, circle.center().y() - size.height() / 2,
            size.width(), size.height());
        painter.drawImage(target, m_picture);
    } else {
        OvAssets::paint(painter, circle, QString::fromLatin1(defaultAsset));
    }
    // Drops the clip, which would hide the outer half of the outline. The opacity was set before
    // save() and still holds.
    painter.restore();
    if (m_outlineWidth > 0 && m_outline.isValid()) {
        painter.setPen(QPen(m_outline, m_outlineWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(circle);
    }
}
