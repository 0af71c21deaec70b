/*
 * Lays out a dialog's bottom row of one or two buttons and lets Enter stand in for the confirm
 * button. The two factories create the footer, keep a top margin for the rule that paintEvent
 * draws, and store the confirm button. Once pressConfirmOnEnter has been called, watchLayerKeys
 * installs the footer as an event filter on the route it sits in, trying again when shown until a
 * route is found. eventFilter then turns a fresh, unmodified Enter into a press of the stored
 * button.
 */
#include "widgets/ov_dialog/ov_dialog_footer.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>

#include "widgets/ov_dialog/ov_dialog_button.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_navigator/ov_route.h"
#include "widgets/ov_theme/ov_font_utils.h"

namespace {

constexpr qreal buttonRadius = 10;
// The buttons' text: the default text size, medium weight.
QFont buttonFont()
{
    return OvFontUtils::scaled(15.5, 500);
}

class VerticalDivider final : public QWidget
{
public:
    explicit VerticalDivider(QColor color)
        : m_color(color)
    {
        setFixedWidth(1);
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), m_color); }

private:
    QColor m_color;
};

} // namespace

OvDialogFooter::OvDialogFooter(QColor rule, qreal ruleWidth)
    : m_rule(rule)
    , m_ruleWidth(ruleWidth)
{
    setObjectName(QStringLiteral("ovDialogFooter"));
    setFixedHeight(rowHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

OvDialogFooter *OvDialogFooter::twoButtons(const OvBaseTheme &colors, qreal ruleWidth, std::function<void()> onCancel,
    const QString &confirmText, QColor confirmColor, std::function<void()> onConfirm)
{
    auto *footer = new OvDialogFooter(colors.borderF4, ruleWidth);
    auto *layout = new QHBoxLayout(footer);
    // The margin is in whole pixels, so a fractional rule rounds up: 0.5 leaves 1 px and no button
    // covers the rule.
    layout->setContentsMargins(0, qCeil(ruleWidth), 0, 0);
    layout->setSpacing(0);
    // Corners are listed clockwise from the top left: this button rounds its bottom left, the
    // confirm button its bottom right.
    auto *cancel = new OvDialogButton(QStringLiteral("取消"), buttonFont(), colors.text66, colors.hoverF4,
        {0, 0, 0, buttonRadius}, std::move(onCancel));
    cancel->setObjectName(QStringLiteral("ovDialogCancelButton"));
    auto *confirm = new OvDialogButton(
        confirmText, buttonFont(), confirmColor, colors.hoverF4, {0, 0, buttonRadius, 0}, std::move(onConfirm));
    confirm->setObjectName(QStringLiteral("ovDialogConfirmButton"));
    footer->m_confirm = confirm;
    layout->addWidget(cancel, 1);
    layout->addWidget(new VerticalDivider(colors.borderF4));
    layout->addWidget(confirm, 1);
    return footer;
}

OvDialogFooter *OvDialogFooter::oneButton(
    const OvBaseTheme &colors, qreal ruleWidth, const QString &text, std::function<void()> onTap)
{
    auto *footer = new OvDialogFooter(colors.borderF4, ruleWidth);
    auto *layout = new QHBoxLayout(footer);
    layout->setContentsMargins(0, qCeil(ruleWidth), 0, 0);
    auto *button = new OvDialogButton(
        text, buttonFont(), colors.text33, colors.hoverF4, {0, 0, buttonRadius, buttonRadius}, std::move(onTap));
    button->setObjectName(QStringLiteral("ovDialogConfirmButton"));
    footer->m_confirm = button;
    layout->addWidget(button);
    return footer;
}

void OvDialogFooter::pressConfirmOnEnter()
{
    m_pressConfirmOnEnter = true;
    watchLayerKeys();
}

void OvDialogFooter::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    watchLayerKeys();
}

// The keys go to the layer, which takes the keyboard when it opens, or to a widget inside it: the layer sees them.
void OvDialogFooter::watchLayerKeys()
{
    // The filter goes in once; a null pointer, from no route yet or one since destroyed, lets the
    // next show try again.
    if (!m_pressConfirmOnEnter || m_watchedLayer)
        return;
    if (OvRoute *layer = OvNavigator::routeOf(this)) {
        layer->installEventFilter(this);
        m_watchedLayer = layer;
    }
}

bool OvDialogFooter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || watched != m_watchedLayer || !m_confirm)
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // The cast holds because watchLayerKeys stores nothing but an OvRoute in m_watchedLayer.
    const auto *layer = static_cast<OvRoute *>(m_watchedLayer.data());
    const OvNavigator *nav = layer->navigator();
    // Key repeats are refused so that an Enter held down since before the dialog opened cannot
    // confirm it; the keypad flag is masked out because the keypad's Enter carries it. A dialog
    // covered by another layer leaves the key alone.
    if (!enter || key->isAutoRepeat() || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || !isVisible()
        || !nav || nav->topRoute() != layer)
        return QWidget::eventFilter(watched, event);
    m_confirm->press();
    return true;
}

void OvDialogFooter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(0, 0, width(), m_ruleWidth), m_rule);
}
