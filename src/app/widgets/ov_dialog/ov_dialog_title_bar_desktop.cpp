/*
 * Draws a dialog's title bar and closes the dialog from its icon. onBuild creates a TitleBar with
 * the current colours; it paints background, rule and title, and owns a CloseIcon that it
 * repositions on resize. The icon tracks hover and press for its highlight, and a left click
 * released inside it calls DialogUtils::close with the icon itself as the argument. The icon
 * constants feed both its placement and the room kept free beside the title, so a change to them
 * moves both.
 */
#include "widgets/ov_dialog/ov_dialog_title_bar_desktop.h"

#include <QMouseEvent>
#include <QPainter>

#include "widgets/ov_dialog/dialog_utils.h"
#include "widgets/ov_theme/ov_font_utils.h"

namespace {

constexpr int iconSize = 18;
constexpr int iconTop = 15;
constexpr int iconRight = 16;

class CloseIcon final : public QWidget
{
public:
    CloseIcon(QColor color, QColor hover, QWidget *parent)
        : QWidget(parent)
        , m_color(color)
        , m_hover(hover)
    {
        setObjectName(QStringLiteral("ovDialogClose"));
        setAccessibleName(QStringLiteral("关闭"));
        setCursor(Qt::PointingHandCursor);
        // Without this attribute the widget is not sent the HoverEnter and HoverLeave events that
        // event() relies on to repaint the highlight.
        setAttribute(Qt::WA_Hover);
        setFixedSize(iconSize, iconSize);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (m_pressed || underMouse()) {
            painter.setPen(Qt::NoPen);
            QColor ink = m_hover;
            // Hover alone uses the colour at 60% of its own alpha, a press the full colour: an
            // alpha of 1.0 becomes 0.6.
            if (!m_pressed)
                ink.setAlphaF(ink.alphaF() * 0.6);
            painter.setBrush(ink);
            painter.drawEllipse(QRectF(rect()).adjusted(-3, -3, 3, 3).intersected(QRectF(rect())));
        }
        // A cross in the middle 14 of 18 px, the usual close glyph.
        QPen pen(m_color, 1.8);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        const QRectF glyph = QRectF(rect()).adjusted(4.5, 4.5, -4.5, -4.5);
        painter.drawLine(glyph.topLeft(), glyph.bottomRight());
        painter.drawLine(glyph.topRight(), glyph.bottomLeft());
    }

    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave)
            update();
        return QWidget::event(event);
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return QWidget::mousePressEvent(event);
        m_pressed = true;
        update();
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A release counts when the press began on this icon; dragging off and letting go ends the
        // press without closing.
        if (event->button() != Qt::LeftButton || !m_pressed)
            return QWidget::mouseReleaseEvent(event);
        m_pressed = false;
        update();
        // Closing comes last, after the state is reset, because it may destroy this icon.
        if (rect().contains(event->position().toPoint()))
            DialogUtils::close(this);
    }

private:
    QColor m_color;
    QColor m_hover;
    bool m_pressed = false;
};

class TitleBar final : public QWidget
{
public:
    TitleBar(QString title, const OvBaseTheme &colors)
        : m_title(std::move(title))
        , m_fill(colors.cardFF)
        , m_rule(colors.dividerE8)
        , m_text(colors.text33)
        , m_close(new CloseIcon(colors.text99, colors.hoverF4, this))
    {
        setObjectName(QStringLiteral("ovDialogTitleBar"));
        setFixedHeight(OvDialogTitleBarDesktop::barHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override { return {200, OvDialogTitleBarDesktop::barHeight}; }

protected:
    // In a bar 400 wide the icon's left edge is at 366, which leaves 16 to its right.
    void resizeEvent(QResizeEvent *) override { m_close->move(width() - iconRight - iconSize, iconTop); }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_fill);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(m_rule, 0.5));
        // A pen 0.5 wide centred 0.25 above the bottom covers the last half pixel; centred on the
        // edge, half of it would be cut off.
        painter.drawLine(QPointF(0, height() - 0.25), QPointF(width(), height() - 0.25));
        painter.setFont(OvFontUtils::px(15, 700));
        painter.setPen(m_text);
        // Keep the title clear of the close icon on both sides, so it stays centred.
        const int side = iconRight + iconSize + 8;
        // Each side gives up 16 + 18 + 8 = 42, so a bar 400 wide leaves 316 for the title.
        const QRect box = rect().adjusted(side, 0, -side, 0);
        painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine,
            painter.fontMetrics().elidedText(m_title, Qt::ElideRight, box.width()));
    }

private:
    QString m_title;
    QColor m_fill;
    QColor m_rule;
    QColor m_text;
    CloseIcon *m_close;
};

} // namespace

OvDialogTitleBarDesktop::OvDialogTitleBarDesktop(QString title, QWidget *parent)
    : OvStatelessView(parent)
    , m_title(std::move(title))
{
    setFixedHeight(barHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QWidget *OvDialogTitleBarDesktop::onBuild()
{
    return new TitleBar(m_title, colors());
}
