/*
 * Builds the right-hand part of a row from left to right: value text, button, then chevron or gap.
 * The text and the button are each left out when their string is empty, whereas the end is always
 * filled, by the chevron or by the narrower gap. Colours are read from the theme inside onBuild,
 * and the chevron keeps the one it is given for its whole life.
 */
#include "widgets/ov_item/ov_item_arrow.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include "widgets/ov_text/ov_text.h"

namespace {

constexpr QRgb plainColor = 0xFF808080;

// A right-pointing chevron in a 17 by 17 box.
class Chevron final : public QWidget
{
public:
    explicit Chevron(QColor color)
        : m_color(color)
    {
        setObjectName(QStringLiteral("chevron"));
        setFixedSize(17, 17);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // The two strokes each run 4.5 across and 4.5 down or up, so they meet at a right angle.
        // The tip at y = 8.5 is the vertical middle of the 17-high box.
        path.moveTo(6.5, 4);
        path.lineTo(11, 8.5);
        path.lineTo(6.5, 13);
        p.setPen(QPen(m_color, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(path);
    }

private:
    QColor m_color;
};

} // namespace

OvItemArrow::OvItemArrow(OvItemArrowOptions options, QWidget *parent)
    : OvStatelessView(parent)
    , m_options(std::move(options))
{ }

QWidget *OvItemArrow::onBuild()
{
    const OvBaseTheme theme = colors();
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (!m_options.text.isEmpty()) {
        // A link wins over bold for the colour, but the weight below looks at isBold alone: with
        // both set, the text is link-coloured and of weight 700.
        const QColor color = m_options.isLink ? theme.link
            : m_options.isBold                ? theme.text33
                                              : QColor::fromRgba(plainColor);
        auto *text = new OvText(m_options.text,
            {.fontSize = 11, .color = color, .fontWeight = m_options.isBold ? 700 : 400, .maxLines = 1});
        text->setObjectName(QStringLiteral("value"));
        layout->addWidget(text, 0, Qt::AlignVCenter);
    }
    if (!m_options.btnText.isEmpty()) {
        auto *button = new OvText(m_options.btnText,
            {.fontSize = 11,
                .color = theme.text99,
                .padding = QMargins(10, 3, 10, 3),
                .margin = QMargins(10, 0, 0, 0),
                .borderRadius = 20,
                .borderColor = theme.borderCC,
                .onTap = m_options.onTapBtn});
        button->setObjectName(QStringLiteral("button"));
        layout->addWidget(button, 0, Qt::AlignVCenter);
    }
    if (m_options.showArrow) {
        layout->addWidget(new Chevron(theme.text99), 0, Qt::AlignVCenter);
    } else {
        // 10 wide against the chevron's 17, so a row without the chevron has its value 7 closer to
        // the right edge.
        auto *gap = new QWidget;
        gap->setObjectName(QStringLiteral("gap"));
        gap->setFixedWidth(10);
        layout->addWidget(gap);
    }
    return row;
}
