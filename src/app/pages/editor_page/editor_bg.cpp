/*
 * Paints the editor's background and sees to it that a fitting frame is composed. Each change of
 * setting, orientation, theme or size leads to refresh, which records the wanted request and then
 * takes the frame from the shared cache or starts a composition on the pool. The finished frame
 * comes back through composed, which shows it if it still fits and calls refresh again. A view
 * runs one pool composition at a time, and the wanted request may move on while it runs.
 */
#include "pages/editor_page/editor_bg.h"

#include <QCache>
#include <QPainter>
#include <QPointer>

#include "core/services/orientation_utils.h"
#include "core/setting/setting_utils.h"
#include "core/utils/task_utils.h"
#include "widgets/ov_theme/ov_theme_utils.h"

namespace {

// Composed frames, by request key; cost in kilobytes (about 100 MB, some fifteen full-screen frames).
QCache<QString, QImage> &frameCache()
{
    static QCache<QString, QImage> cache(100 * 1024);
    return cache;
}

void remember(const QString &key, const QImage &frame)
{
    // The cache owns the copy, which shares its pixels with the original, so a view keeps its
    // frame when the entry is evicted. A 1920 x 1080 frame costs 8100; the floor of 1 keeps tiny
    // frames from counting as free.
    frameCache().insert(key, new QImage(frame), int(qMax<qsizetype>(1, frame.sizeInBytes() / 1024)));
}

QCoro::Task<> composeOnPool(QPointer<EditorBg> view, EditorBgRequest request,
    std::function<void(EditorBg *, const EditorBgRequest &, const QImage &)> done)
{
    // The request is copied into the task, so the pool never touches the widget. The view is
    // checked after the wait, as it may be gone.
    const QImage frame = co_await TaskUtils::onPool([request]() { return EditorBgEffects::compose(request); });
    if (view)
        done(view, request, frame);
}

// The part of a request that does not depend on the size: a frame of another size may stand in for it.
QString sizeFreeKey(const EditorBgRequest &request)
{
    // Only the pixel size is dropped. The pixel ratio stays in the key, so a frame made for
    // another ratio does not stand in.
    EditorBgRequest r = request;
    r.pixelSize = QSize();
    return r.key();
}

} // namespace

EditorBg::EditorBg(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    const auto watch = [this](const ObservableBase &observable) {
        connect(&observable, &ObservableBase::changed, this, &EditorBg::refresh);
    };
    watch(SettingUtils::editorPortraitBg().observable());
    watch(SettingUtils::editorLandscapeBg().observable());
    watch(SettingUtils::editorPortraitBgDark().observable());
    watch(SettingUtils::editorLandscapeBgDark().observable());
    watch(SettingUtils::editorBgEffects().observable());
    watch(OrientationUtils::orientation());
    watch(OvThemeUtils::appTheme());
    // Gives the first refresh something to compare with.
    m_wanted = currentRequest();
}

EditorBgRequest EditorBg::currentRequest() const
{
    const qreal dpr = devicePixelRatioF();
    EditorBgRequest request;
    request.value = EditorThemeUtils::getEditorBgValue();
    request.effect = EditorBgEffects::normalized(SettingUtils::editorBgEffects().getValue());
    request.landscape = EditorThemeUtils::isLandscape();
    // Device pixels, not widget units: 800 x 600 at a ratio of 1.5 asks for 1200 x 900.
    request.pixelSize = (QSizeF(size()) * dpr).toSize();
    request.devicePixelRatio = dpr;
    request.dark = EditorThemeUtils::isDarkShown();
    if (request.value.isColor()) {
        // The effect and the orientation do not change a colour.
        request.effect.clear();
        request.landscape = false;
    }
    return request;
}

bool EditorBg::isFrameReady() const
{
    return m_wanted.value.isColor() || (!m_frame.isNull() && m_frameKey == m_wanted.key());
}

QImage EditorBg::groundUnder(const QRect &area) const
{
    const QRect part = area.intersected(rect());
    if (part.isEmpty() || !isFrameReady())
        return {};
    // An opaque format over black, so see-through parts of a frame come out dark rather than
    // undefined.
    QImage ground(part.size(), QImage::Format_RGB32);
    if (m_wanted.value.isColor()) {
        ground.fill(m_wanted.value.color());
        return ground;
    }
    ground.fill(Qt::black);
    QPainter painter(&ground);
    // The whole frame is drawn shifted, at the same scale as in paintEvent, and the small image
    // cuts out the part.
    painter.translate(-part.topLeft());
    painter.drawImage(QRectF(rect()), m_frame);
    return ground;
}

void EditorBg::composeNow()
{
    m_wanted = currentRequest();
    // Nothing to compose for a colour, an empty view or a frame already at hand; no signal is sent
    // then.
    if (m_wanted.value.isColor() || m_wanted.pixelSize.isEmpty() || isFrameReady())
        return;
    const QString key = m_wanted.key();
    if (const QImage *cached = frameCache().object(key)) {
        m_frame = *cached;
    } else {
        ++m_composeCount;
        m_frame = EditorBgEffects::compose(m_wanted);
        remember(key, m_frame);
    }
    m_frameKey = key;
    update();
    Q_EMIT frameReady();
}

void EditorBg::clearCache()
{
    frameCache().clear();
}

void EditorBg::refresh()
{
    const EditorBgRequest request = currentRequest();
    const bool sameBackground = sizeFreeKey(request) == sizeFreeKey(m_wanted);
    m_wanted = request;
    // A mere change of size keeps the old frame, which is stretched until the new one arrives.
    if (!sameBackground) {
        // Never show the frame of an older background once another is chosen.
        m_frame = QImage();
        m_frameKey.clear();
    }
    update();
    if (request.value.isColor() || request.pixelSize.isEmpty()) {
        if (request.value.isColor())
            Q_EMIT frameReady();
        return;
    }
    const QString key = request.key();
    if (key == m_frameKey)
        return;
    // The repaint asked for above happens later, so it already draws the frame set here.
    if (const QImage *cached = frameCache().object(key)) {
        m_frame = *cached;
        m_frameKey = key;
        Q_EMIT frameReady();
        return;
    }
    // While a composition runs, the new request is only remembered. Dragging through widths 800,
    // 810 and 820 composes 800 and then 820, skipping 810.
    if (m_composing.isEmpty())
        startCompose(request);
}

void EditorBg::startCompose(const EditorBgRequest &request)
{
    m_composing = request.key();
    ++m_composeCount;
    TaskUtils::fireAndForget(
        composeOnPool(
            this, request, [](EditorBg *view, const EditorBgRequest &r, const QImage &f) { view->composed(r, f); }),
        QStringLiteral("editor background"));
}

void EditorBg::composed(const EditorBgRequest &request, const QImage &frame)
{
    const QString key = request.key();
    // Must be cleared before the refresh below, which would otherwise start nothing.
    m_composing.clear();
    // Stored even if no longer wanted, so going back to that request costs no new composition.
    remember(key, frame);
    if (key == m_wanted.key()) {
        m_frame = frame;
        m_frameKey = key;
        update();
        Q_EMIT frameReady();
        return;
    }
    // Asked for something else meanwhile (another size while the window is dragged, another background):
    // a frame of the same background at another size still stands in until the right one is there.
    if (sizeFreeKey(request) == sizeFreeKey(m_wanted)) {
        m_frame = frame;
        m_frameKey = key;
        update();
    }
    // Takes up the request that came in meanwhile, from the cache or by a new composition.
    refresh();
}

void EditorBg::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_wanted.value.isColor()) {
        painter.fillRect(rect(), m_wanted.value.color());
        return;
    }
    if (m_frame.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, m_frameKey != m_wanted.key());
    painter.drawImage(QRectF(rect()), m_frame);
}

void EditorBg::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    refresh();
}

void EditorBg::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The pixel ratio is known for sure once the view is on a screen.
    refresh();
}
