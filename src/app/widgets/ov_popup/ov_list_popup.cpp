/*
 * Builds a menu as a column of fixed-height rows that paint themselves and handle their own mouse
 * input. Each row reports a width measured from its label, and the column's layout takes its own
 * width hint from the widest row. A press only marks a row; a release inside it closes the open
 * pop-up through PopupUtils and then runs the entry's action.
 */
#include "widgets/ov_popup/ov_list_popup.h"

#include <cmath>

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "widgets/ov_popup/popup_utils.h"
#include "widgets/ov_theme/ov_font_utils.h"
#include "widgets/ov_theme/ov_text_paint.h"
#include "widgets/ov_theme/ov_theme_utils.h"

namespace {

constexpr int leastWidth = 96;
constexpr int rowHeight = 32;
constexpr int rowPadding = 15;

QFont rowFont()
{
    return OvFontUtils::px(13.5);
}

// One entry: its label at 13.5 px, pressed shade, and the tap that first closes the pop-up. It asks for the width
// of its whole label.
class PopupRow final : public QWidget
{
public:
    PopupRow(OvPopupItem item, QWidget *parent)
        : QWidget(parent)
        , m_item(std::move(item))
    {
        setFixedHeight(rowHeight);
        setAccessibleName(m_item.title);
        if (m_item.enabled)
            setCursor(Qt::PointingHandCursor);
    }

    QSize sizeHint() const override
    {
        const qreal label = QFontMetricsF(rowFont()).horizontalAdvance(m_item.title);
        // Rounding up plus one spare pixel keeps a fractional text width from being cut: a label
        // of 80.3 px asks for 81 + 1 + 30 = 112 px.
        return {int(std::ceil(label)) + 1 + 2 * rowPadding, rowHeight};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        if (m_pressed)
            p.fillRect(rect(), QColor::fromRgba(0x10000000));
        QColor color = OvThemeUtils::getColors(this).text00;
        // Disabled is tested first, so an entry that is both disabled and dangerous is drawn grey.
        if (!m_item.enabled)
            color = QColor::fromRgba(0xFF999999);
        else if (m_item.isDanger)
            color = QColor::fromRgba(0xFFF55B5C);
        p.setPen(color);
        OvTextPaint::Style style;
        style.font = rowFont();
        style.maxLines = 1;
        style.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        OvTextPaint::draw(p, QRectF(rect().adjusted(rowPadding, 0, -rowPadding, 0)), m_item.title, style);
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        // Accepted even for a disabled entry or another button, so the press does not travel on to
        // the parent widget.
        event->accept();
        if (!m_item.enabled || event->button() != Qt::LeftButton)
            return;
        m_pressed = true;
        update();
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        event->accept();
        if (!m_pressed)
            return;
        m_pressed = false;
        update();
        if (!rect().contains(event->position().toPoint()))
            return;
        // Copied first, so the action does not depend on this row once the pop-up is torn down.
        // Dismissing before the call also lets the action open a new pop-up, which would be
        // dropped while this one is open.
        const auto onTap = m_item.onTap;
        PopupUtils::dismiss();
        if (onTap)
            onTap();
    }

private:
    OvPopupItem m_item;
    bool m_pressed = false;
};

} // namespace

OvListPopup::OvListPopup(QList<OvPopupItem> items, QWidget *parent)
    : OvStatelessView(parent)
    , m_items(std::move(items))
{
    setMinimumWidth(leastWidth);
}

QWidget *OvListPopup::onBuild()
{
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const OvPopupItem &item : std::as_const(m_items))
        layout->addWidget(new PopupRow(item, column));
    return column;
}
