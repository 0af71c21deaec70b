/*
 * Draws one book's cover in layers: an optional picture, an overlay that paints the ribbon, the
 * shadow and the counts, and an optional more button. Settings, theme and hover state are read
 * while painting, so their changes mostly just repaint the overlay. The counts come from a
 * coroutine that copies them into the held book and then repaints. A stale flag joins shelf
 * reloads to hovering, so that a reload can put off the query until the pointer arrives.
 */
#include "pages/home_page/normal_book_cover.h"

#include <exception>

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>

#include "core/helper/book_helper.h"
#include "core/setting/setting_utils.h"
#include "core/utils/task_utils.h"
#include "pages/home_page/cover_parts.h"
#include "pages/home_page/shelf_actions.h"
#include "widgets/ov_dialog/ov_dialog_paint.h"
#include "widgets/ov_image/ov_image.h"
#include "widgets/ov_theme/ov_font_utils.h"
#include "widgets/ov_theme/ov_text_paint.h"
#include "widgets/ov_theme/ov_theme_utils.h"

namespace {
constexpr quint32 fixedRibbon = 0xFFFF9204;
// About -43 degrees. Qt turns clockwise for positive angles, so the ribbon rises from lower left
// to upper right.
constexpr qreal ribbonAngle = -0.75; // radians
} // namespace

NormalBookCover::NormalBookCover(Book book, qreal scale, NormalBookCoverOptions options, QWidget *parent)
    : QWidget(parent)
    , m_book(std::move(book))
    , m_scale(scale)
    , m_options(options)
{
    setObjectName(QStringLiteral("bookCover"));
    const QSizeF size = CoverParts::coverSize(scale);
    setFixedSize(size.toSize());

    // No picture is made only when the book has no cover and the default one is turned off;
    // m_picture then stays null.
    if (!m_book.getCover().isEmpty() || m_options.showDefaultCover) {
        const QString path
            = m_book.getCover().isEmpty() ? QString::fromLatin1(CoverParts::defaultCover) : m_book.getCover();
        m_picture = new OvImage(path, this);
        m_picture->setFit(OvImage::Fit::Fill);
        m_picture->setGeometry(rect());
        m_picture->setGraphicsEffect(new OvRoundedClip(OvDialogPaint::Corners::all(4), m_picture));
    }
    // Made after the picture and before the button, because later siblings are drawn above earlier
    // ones.
    m_overlay = new CoverOverlay([this](QPainter &p) { paintOverlay(p); }, this);
    m_overlay->setGeometry(rect());
    if (m_options.showMoreButton) {
        const QColor tint = m_options.showDefaultCover ? QColor::fromRgba(0xDDFFFFFF) : QColor(Qt::transparent);
        m_more = new CoverMoreButton(
            OvFontUtils::autoScale(24), tint,
            [this](QPoint global) { ShelfActions::showBookMenu(this, global, m_book); }, this);
        m_more->move(width() - m_more->width(), height() - m_more->height());
    }

    for (const BoolSetting *setting :
        {&SettingUtils::isShowFlag(), &SettingUtils::isFlagFollowTheme(), &SettingUtils::isShowShadow()})
        connect(&setting->observable(), &ObservableBase::changed, m_overlay, qOverload<>(&QWidget::update));
    // A theme change can alter the image opacity as well as the ribbon's colour, so both the
    // effect and the overlay are brought up to date.
    connect(&OvThemeUtils::appTheme(), &ObservableBase::changed, this, [this] {
        applyOpacity();
        m_overlay->update();
    });
    applyOpacity();

    if (m_options.showHoverInfo) {
        setAttribute(Qt::WA_Hover);
        reloadCounts();
    }
}

QSize NormalBookCover::sizeHint() const
{
    return CoverParts::coverSize(m_scale).toSize();
}

void NormalBookCover::markCountsStale()
{
    if (!m_options.showHoverInfo)
        return;
    // Set before the hover test, so that a cover without the pointer remembers the request for its
    // next enterEvent.
    m_countsStale = true;
    if (m_hovered)
        reloadCounts();
}

void NormalBookCover::reloadCounts()
{
    // Cleared before the read starts, so a mark that arrives during the read is kept and leads to
    // another one.
    m_countsStale = false;
    TaskUtils::fireAndForget(
        loadCounts(QPointer<NormalBookCover>(this), m_book, m_countsOrder.issue()), QStringLiteral("cover counts"));
}

// Static, with a guarded pointer and its own copy of the book, so the cover may be destroyed while
// the query is suspended.
QCoro::Task<> NormalBookCover::loadCounts(QPointer<NormalBookCover> cover, Book book, quint64 ticket)
{
    Book filled;
    try {
        filled = co_await BookHelper::queryInfo(book);
    } catch (const std::exception &e) {
        // The counts stay as they were.
        qWarning("cover counts failed: %s", e.what());
        co_return;
    }
    // The guard has to come first, since the ticket is checked in the cover itself.
    if (!cover || !cover->m_countsOrder.accept(ticket))
        co_return;
    // Only the three counts are taken over; the other fields keep the values the cover was made
    // with.
    cover->m_book.volumeCount = filled.volumeCount;
    cover->m_book.chapterCount = filled.chapterCount;
    cover->m_book.wordsCount = filled.wordsCount;
    cover->m_overlay->update();
}

bool NormalBookCover::isShowingRibbon() const
{
    return SettingUtils::isShowFlag().getValue();
}

bool NormalBookCover::isShowingShadow() const
{
    return m_options.showShadow && SettingUtils::isShowShadow().getValue();
}

QColor NormalBookCover::ribbonColor() const
{
    return SettingUtils::isFlagFollowTheme().getValue() ? OvThemeUtils::getColors(this).theme
                                                        : QColor::fromRgba(fixedRibbon);
}

// At scale 1 the band runs from -18 to 62 across and 12 to 28 down, so its centre, the turning
// point, is (22, 20). The part left of 0 lets the turned band reach past the cover's edge.
QRectF NormalBookCover::ribbonBand() const
{
    return {-18 * m_scale, 12 * m_scale, 80 * m_scale, 16 * m_scale};
}

void NormalBookCover::applyOpacity()
{
    const double opacity = OvThemeUtils::getColors(this).imageOpacity;
    if (opacity >= 1) {
        // Removes the effect altogether at full opacity, so the cover is not drawn through one
        // needlessly. Qt deletes the old effect here, so no pointer to it may be kept.
        setGraphicsEffect(nullptr);
        return;
    }
    // An effect already installed is reused, and only its opacity changes.
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(this);
        setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
}

void NormalBookCover::paintOverlay(QPainter &painter)
{
    const QRectF cover(QPointF(0, 0), CoverParts::coverSize(m_scale));
    if (isShowingRibbon()) {
        // The clip and the rotation are for the ribbon alone; without the matching restore the
        // shadow and the counts would be turned and clipped too.
        painter.save();
        // Set before the painter is moved, so the clip follows the upright cover with its rounded
        // corners.
        painter.setClipPath(OvDialogPaint::rounded(cover, OvDialogPaint::Corners::all(4)));
        const QRectF band = ribbonBand();
        // With the origin moved to the band's centre, the rotation turns the band in place, and
        // the rectangle below is centred on 0, 0.
        painter.translate(band.center());
        painter.rotate(qRadiansToDegrees(ribbonAngle));
        const QRectF local(-band.width() / 2, -band.height() / 2, band.width(), band.height());
        painter.fillRect(local, ribbonColor());
        painter.setPen(Qt::white);
        OvTextPaint::draw(painter, local, m_book.flag, {OvFontUtils::px(10.8 * m_scale), 1.0, 1, Qt::AlignCenter});
        painter.restore();
    }
    if (isShowingShadow())
        CoverParts::paintShadowStrip(painter, cover);
    if (m_options.showHoverInfo && m_hovered) {
        CoverParts::paintCounts(painter, cover, OvFontUtils::autoScale(4),
            {{QStringLiteral("分卷："), QString::number(m_book.volumeCount), QStringLiteral("卷")},
                {QStringLiteral("章节："), QString::number(m_book.chapterCount), QStringLiteral("章")},
                {QStringLiteral("字数："), QString::number(m_book.wordsCount), QStringLiteral("字")}});
    }
}

void NormalBookCover::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    // Makes up for a reload that was put off while the pointer was elsewhere; until it completes
    // the old counts are shown.
    if (m_countsStale)
        reloadCounts();
    m_overlay->update();
    QWidget::enterEvent(event);
}

void NormalBookCover::leaveEvent(QEvent *event)
{
    m_hovered = false;
    m_overlay->update();
    QWidget::leaveEvent(event);
}
