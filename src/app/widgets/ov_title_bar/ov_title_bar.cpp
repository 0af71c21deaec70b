/*
 * Builds a title bar as a column: an optional status strip above a painted strip that carries the
 * back button and the actions. The bar holds the action widgets hidden until onBuild puts them in
 * a row, which then goes to the strip together with the back button. The strip places both by hand
 * when it is resized and paints the title itself. Title queries on the bar are passed to the
 * strip, so they return empty results until it has been built.
 */
#include "widgets/ov_title_bar/ov_title_bar.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_theme/ov_font_utils.h"
#include "widgets/ov_theme/ov_text_paint.h"
#include "widgets/ov_theme/ov_theme_utils.h"
#include "widgets/ov_title_bar/ov_drag_to_move.h"
#include "widgets/ov_title_bar/ov_status_bar.h"
#include "widgets/ov_title_bar/ov_title_bar_icon_menu.h"

namespace {

// Shared by painting and titleLines, so both break the title alike. Two lines at 17 px and factor
// 1.1 take 2 x 18.7 = 37.4 px, which fits the 46 px bar.
OvTextPaint::Style titleStyle()
{
    OvTextPaint::Style style;
    style.font = OvFontUtils::px(OvTitleBar::titleSize);
    style.lineHeight = OvTitleBar::titleLineHeight;
    style.maxLines = 2;
    style.alignment = Qt::AlignCenter;
    return style;
}

// The drawn bar: background, bottom rule, centred title; the back button and the actions are its children.
class TitleStrip final : public QWidget
{
public:
    TitleStrip(QString title, bool lightStyle, bool noBorder, QWidget *back, QWidget *actions)
        : m_title(std::move(title))
        , m_lightStyle(lightStyle)
        , m_noBorder(noBorder)
        , m_back(back)
        , m_actions(actions)
    {
        setObjectName(QStringLiteral("ovTitleBarStrip"));
        setFixedHeight(OvTitleBar::barHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        if (m_back)
            m_back->setParent(this);
        if (m_actions)
            m_actions->setParent(this);
        // Owned by the strip as its child. It filters the strip's own events, so a press that a
        // button accepts does not begin a drag.
        new OvDragToMove(this);
    }

    // Clearance is equal on both sides, which keeps the title centred in the bar whatever stands
    // at the edges. A 400 px strip leaves 240 px; at 160 px or less no width remains and no title
    // is drawn.
    QRect titleRect() const { return rect().adjusted(OvTitleBar::titleClearance, 0, -OvTitleBar::titleClearance, 0); }

    QStringList titleLines() const { return OvTextPaint::lines(m_title, titleRect().width(), titleStyle()); }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        // No layout manages these two, so they are placed here at their size hints. In a 400 px
        // strip, actions 80 px wide start at 400 - 6 - 80 = 314.
        if (m_back) {
            const QSize s = m_back->sizeHint();
            m_back->setGeometry(OvTitleBar::edgeInset, (height() - s.height()) / 2, s.width(), s.height());
        }
        if (m_actions) {
            const QSize s = m_actions->sizeHint();
            m_actions->setGeometry(
                width() - OvTitleBar::edgeInset - s.width(), (height() - s.height()) / 2, s.width(), s.height());
        }
    }

    void paintEvent(QPaintEvent *) override
    {
        const OvBaseTheme c = OvThemeUtils::getColors(this);
        QPainter p(this);
        p.fillRect(rect(), m_lightStyle ? c.cardFF : c.titleBarBg);
        if (!m_noBorder) {
            // The rule is 0.3 px high, from 45.7 to 46; antialiasing lets it show as a faint line
            // instead of a full pixel row or nothing.
            p.setRenderHint(QPainter::Antialiasing);
            p.fillRect(QRectF(0, height() - OvTitleBar::ruleWidth, width(), OvTitleBar::ruleWidth), c.pageF7);
        }
        p.setPen(m_lightStyle ? c.text00 : c.titleBarText);
        OvTextPaint::draw(p, QRectF(titleRect()), m_title, titleStyle());
    }

private:
    QString m_title;
    bool m_lightStyle;
    bool m_noBorder;
    QPointer<QWidget> m_back;
    QPointer<QWidget> m_actions;
};

} // namespace

OvTitleBar::OvTitleBar(const QString &title, Options options, QWidget *parent)
    : OvStatelessView(parent)
    , m_title(title)
    , m_options(std::move(options))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Parenting gives the bar ownership at once, even if it is never built, and hiding keeps the
    // widgets from showing loose on the bar before then. The QPointer list replaces the raw one,
    // which is cleared so that no dangling pointer can stay in the options.
    for (QWidget *action : std::as_const(m_options.actions)) {
        action->setParent(this);
        action->hide();
        m_actions.append(action);
    }
    m_options.actions.clear();
}

QWidget *OvTitleBar::onBuild()
{
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (m_options.statusStrip)
        layout->addWidget(new OvStatusBar);

    OvTitleBarIconMenu *back = nullptr;
    if (m_options.showBack) {
        // The back action closes the route this bar stands in, whatever lies above it.
        back = new OvTitleBarIconMenu(
            QString(), QStringLiteral("assets/icons/ic_common_back.png"),
            [self = QPointer<OvTitleBar>(this)](QPoint) {
                if (self)
                    OvNavigator::back(self);
            },
            m_options.lightStyle);
        back->setObjectName(QStringLiteral("ovTitleBarBack"));
        back->setAccessibleName(QStringLiteral("返回"));
    }
    m_back = back;

    QWidget *actions = nullptr;
    if (!m_actions.isEmpty()) {
        actions = new QWidget;
        auto *row = new QHBoxLayout(actions);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        for (const QPointer<QWidget> &a : std::as_const(m_actions)) {
            // An action deleted elsewhere has turned null and is skipped.
            if (a) {
                row->addWidget(a);
                // The constructor hid the action, and a layout leaves hidden widgets out of its
                // size hint, so it must be shown before the row's size is fixed below.
                a->show();
            }
        }
        actions->setFixedSize(actions->sizeHint());
    }
    auto *strip = new TitleStrip(m_title, m_options.lightStyle, m_options.noBorder, back, actions);
    // titleRect and titleLines cast this pointer back to TitleStrip without a check, so nothing
    // but a TitleStrip may be stored here.
    m_bar = strip;
    layout->addWidget(strip);
    return column;
}

QRect OvTitleBar::titleRect() const
{
    const auto *strip = static_cast<const TitleStrip *>(m_bar.data());
    return strip ? strip->titleRect() : QRect();
}

QStringList OvTitleBar::titleLines() const
{
    const auto *strip = static_cast<const TitleStrip *>(m_bar.data());
    return strip ? strip->titleLines() : QStringList();
}
