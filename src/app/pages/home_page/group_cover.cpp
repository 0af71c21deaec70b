/*
 * Draws a group as a rounded tile with up to four small covers in a two by two grid. The work is
 * split by depth: paintEvent fills the tile at the bottom, the child images lie on it, and a
 * full-size overlay paints the shadow and the counts on top. The hover flag and the shadow setting
 * are read at paint time, so a change to either needs only a repaint of the overlay. The covers
 * and counts come from the group copied at construction and are not read again.
 */
#include "pages/home_page/group_cover.h"

#include <QPainter>

#include "core/setting/setting_utils.h"
#include "pages/home_page/cover_parts.h"
#include "pages/home_page/shelf_actions.h"
#include "widgets/ov_dialog/ov_dialog_paint.h"
#include "widgets/ov_image/ov_image.h"
#include "widgets/ov_theme/ov_font_utils.h"
#include "widgets/ov_theme/ov_theme_utils.h"

namespace {
constexpr int maxSmallCovers = 4;
constexpr quint32 tileColour = 0xFFDDE2EB;
// The same blue-grey, as far above the dark page as the light tile lies below the light one.
constexpr quint32 tileColourDark = 0xFF2B3039;
} // namespace

GroupCover::GroupCover(Group group, qreal scale, bool showMoreButton, bool showHoverInfo, QWidget *parent)
    : QWidget(parent)
    , m_group(std::move(group))
    , m_scale(scale)
    , m_showHoverInfo(showHoverInfo)
{
    setObjectName(QStringLiteral("groupCover"));
    setFixedSize(CoverParts::coverSize(scale).toSize());

    // Stops at whichever is smaller: six covers fill indexes 0 to 3, two leave the lower row
    // empty, and none leaves the bare tile.
    for (int i = 0; i < m_group.covers.size() && i < maxSmallCovers; ++i) {
        const QString path = m_group.covers.at(i);
        auto *picture = new OvImage(path, this);
        picture->setFit(OvImage::Fit::Fill);
        // An empty entry and a picture that cannot be had both show the default cover.
        auto *fallback = new OvImage(QString::fromLatin1(CoverParts::defaultCover));
        fallback->setFit(OvImage::Fit::Fill);
        picture->setPlaceholder(fallback);
        picture->setGeometry(smallCoverRect(i, scale).toRect());
        picture->setGraphicsEffect(new OvRoundedClip(OvDialogPaint::Corners::all(3), picture));
        m_smallCovers << picture;
    }
    // Child widgets stack in the order they are made, so the overlay must come after the pictures
    // to paint over them, and the more button after the overlay to stay on top of it.
    m_overlay = new CoverOverlay([this](QPainter &p) { paintOverlay(p); }, this);
    m_overlay->setGeometry(rect());
    if (showMoreButton) {
        // The group's button is 24 high whatever the factor.
        m_more = new CoverMoreButton(
            24, QColor::fromRgba(0xDDFFFFFF),
            [this](QPoint global) { ShelfActions::showGroupMenu(this, global, m_group); }, this);
        m_more->move(width() - m_more->width(), height() - m_more->height());
    }
    // The overlay is the receiver, so Qt drops the connection when the overlay is destroyed.
    connect(
        &SettingUtils::isShowShadow().observable(), &ObservableBase::changed, m_overlay, qOverload<>(&QWidget::update));
    if (showHoverInfo)
        setAttribute(Qt::WA_Hover);
}

QSize GroupCover::sizeHint() const
{
    return CoverParts::coverSize(m_scale).toSize();
}

bool GroupCover::isShowingShadow() const
{
    return SettingUtils::isShowShadow().getValue();
}

// Index 0 is upper left, 1 upper right, 2 and 3 the row below. At scale 1, a cover 111 wide has
// cells of (111 - 15) / 2 = 48, and a picture of 36 sits 6 inside its cell. Index 3 then starts at
// 6 + 51 + 6 = 63 across and 13 + 48 + 6 = 67 down. The margins and gaps of 6 and 3 do not grow
// with the scale.
QRectF GroupCover::smallCoverRect(int index, qreal scale)
{
    const QSizeF cover = CoverParts::coverSize(scale);
    // Two columns inside 6 on either side, 3 apart; rows 6 apart from 13 x scale down.
    const qreal cellWidth = (cover.width() - 12 - 3) / 2;
    const QSizeF picture(36 * scale, 48 * scale);
    const int column = index % 2;
    const int row = index / 2;
    const qreal cellLeft = 6 + column * (cellWidth + 3);
    const qreal top = 13 * scale + row * (picture.height() + 6);
    return {cellLeft + (cellWidth - picture.width()) / 2, top, picture.width(), picture.height()};
}

void GroupCover::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(OvThemeUtils::getColors(this).isDark ? tileColourDark : tileColour));
    painter.drawRoundedRect(QRectF(rect()), 4, 4);
}

void GroupCover::paintOverlay(QPainter &painter)
{
    const QRectF cover(QPointF(0, 0), CoverParts::coverSize(m_scale));
    if (isShowingShadow())
        CoverParts::paintShadowStrip(painter, cover);
    // The flag follows the pointer even when hover info is off, so both have to be tested.
    if (m_showHoverInfo && m_hovered) {
        CoverParts::paintCounts(painter, cover, OvFontUtils::autoScale(6),
            {{QStringLiteral("作品："), QString::number(m_group.bookCount), QStringLiteral("本")},
                {QStringLiteral("字数："), QString::number(m_group.wordsCount), QStringLiteral("字")}});
    }
}

void GroupCover::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    m_overlay->update();
    QWidget::enterEvent(event);
}

void GroupCover::leaveEvent(QEvent *event)
{
    m_hovered = false;
    m_overlay->update();
    QWidget::leaveEvent(event);
}
