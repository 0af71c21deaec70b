/*
 * Sets a view on a rounded, filled card with room above it for a shadow. Each build makes a new
 * shadow widget and card and moves the same view into them. The elevation is used twice, as the
 * margin that holds the card down and as the offset of the painted shadow, and the two must agree.
 */
#include "widgets/ov_dialog/ov_sheet_frame.h"

#include <QPainter>
#include <QVBoxLayout>

#include "core/services/bar_utils.h"
#include "core/services/orientation_utils.h"
#include "widgets/ov_dialog/dialog_utils.h"
#include "widgets/ov_dialog/ov_dialog_paint.h"
#include "widgets/ov_theme/ov_paint.h"

namespace {

// The shadow band above the sheet; the sheet itself is the one child.
class SheetShadow final : public QWidget
{
public:
    explicit SheetShadow(qreal elevation)
        : m_elevation(elevation)
    { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_elevation <= 0)
            return;
        QPainter painter(this);
        const QRectF card = QRectF(rect()).adjusted(0, m_elevation, 0, 0);
        OvPaint::drawShadow(painter, card, DialogUtils::sheetRadius, m_elevation);
    }

private:
    qreal m_elevation;
};

class SheetCard final : public QWidget
{
public:
    explicit SheetCard(QColor fill)
        : m_fill(fill)
    {
        setObjectName(QStringLiteral("ovSheetCard"));
        setGraphicsEffect(new OvRoundedClip(OvDialogPaint::Corners::all(DialogUtils::sheetRadius), this));
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), m_fill); }

private:
    QColor m_fill;
};

} // namespace

// A negative elevation counts as 0, which leaves no margin and paints no shadow.
OvSheetFrame::OvSheetFrame(QWidget *view, qreal elevation, bool navBarPadding, QWidget *parent)
    : OvStatelessView(parent)
    , m_view(view)
    , m_elevation(std::max<qreal>(0, elevation))
    , m_navBarPadding(navBarPadding)
{
    if (m_view)
        m_view->setParent(this);
}

QWidget *OvSheetFrame::onBuild()
{
    // The value is not needed; watching it brings a new build after a turn, which reads the bar
    // height again.
    watch(OrientationUtils::orientation());
    auto *shadow = new SheetShadow(m_elevation);
    auto *outer = new QVBoxLayout(shadow);
    // Margins are whole pixels, so a fraction is rounded up: 7.5 leaves 8 above the card, never
    // less than the shadow's offset.
    outer->setContentsMargins(0, qCeil(m_elevation), 0, 0);
    auto *card = new SheetCard(colors().cardFF);
    outer->addWidget(card);
    auto *layout = new QVBoxLayout(card);
    const int bottom = m_navBarPadding ? qRound(BarUtils::getNavBarHeightSmall()) : 0;
    layout->setContentsMargins(0, 0, 0, bottom);
    layout->setSpacing(0);
    // Adding the view takes it out of the previous card. A view deleted elsewhere reads as null
    // and leaves the card empty.
    if (m_view)
        layout->addWidget(m_view);
    return shadow;
}
