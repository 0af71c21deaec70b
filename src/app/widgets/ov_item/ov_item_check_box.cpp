/*
 * Paints a round check mark and places it at the right end of a flexible cell. The mark is a view
 * without child widgets: its onBuild only fetches the theme, and paintEvent draws from that stored
 * copy. The checked state is fixed at construction, so another state needs a new widget.
 */
#include "widgets/ov_item/ov_item_check_box.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include "widgets/ov_flex/ov_flex.h"

namespace {

class RadioMark final : public OvStatelessView
{
public:
    explicit RadioMark(bool checked)
        : m_checked(checked)
    {
        setObjectName(QStringLiteral("radio"));
        setFixedSize(17, 17);
        // Set here as well as on the cell, because buildRadio also hands out the mark without a
        // cell around it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    QWidget *onBuild() override
    {
        m_theme = colors();
        // The new colours reach the screen only through a repaint, as no child is built that would
        // show them.
        update();
        return nullptr;
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Inset by half a pixel so that the 1-wide ring covers 0 to 17 exactly and is not cut at
        // the widget's edge.
        const QRectF circle(0.5, 0.5, 16, 16);
        if (!m_checked) {
            p.setPen(QPen(m_theme.checkBorder, 1));
            p.drawEllipse(circle);
            return;
        }
        p.setPen(Qt::NoPen);
        p.setBrush(m_theme.theme);
        p.drawEllipse(circle);
        // The tick, about 15 px across like the glyph it stands for.
        QPainterPath tick;
        tick.moveTo(4.6, 8.7);
        tick.lineTo(7.3, 11.3);
        tick.lineTo(12.4, 5.9);
        p.setPen(QPen(Qt::white, 1.7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // With the main-colour brush still set, drawPath would also fill the area between the
        // tick's ends.
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
    }

private:
    bool m_checked;
    OvBaseTheme m_theme;
};

} // namespace

OvItemCheckBox::OvItemCheckBox(bool checked, QWidget *parent)
    : OvStatelessView(parent)
    , m_checked(checked)
{
    OvFlex::setFlex(this, flex);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QWidget *OvItemCheckBox::buildRadio(bool checked)
{
    return new RadioMark(checked);
}

QWidget *OvItemCheckBox::onBuild()
{
    auto *cell = new QWidget;
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 5, 0);
    layout->addStretch(1);
    layout->addWidget(buildRadio(m_checked), 0, Qt::AlignVCenter);
    return cell;
}
