/*
 * Builds a row of three window buttons and keeps the maximise icon in step with the window's
 * state. The bar filters the events of the top-level window it sits in; when that window's state
 * differs from m_shownMaximised, it marks itself for a rebuild, and onBuild picks the icon again
 * and records what it shows. The button handlers don't use the watched window: they look up the
 * current one when pressed.
 */
#include "widgets/ov_title_bar/ov_windows_control_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include "widgets/ov_assets/ov_assets.h"
#include "widgets/ov_theme/ov_theme_utils.h"

namespace {

// One window button: its icon, a hover shade (red for close).
class WindowButton final : public QWidget
{
public:
    WindowButton(QString icon, bool danger, bool lightStyle, std::function<void()> onTap, QWidget *parent)
        : QWidget(parent)
        , m_icon(std::move(icon))
        , m_danger(danger)
        , m_lightStyle(lightStyle)
        , m_onTap(std::move(onTap))
    {
        setFixedSize(OvWindowsControlBar::buttonWidth, OvWindowsControlBar::buttonHeight);
        // Hover events repaint the button as the pointer enters and leaves, which paintEvent
        // relies on for its shade.
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const OvBaseTheme c = OvThemeUtils::getColors(this);
        // The tint for the resting state; the danger button turns it white under the pointer, to
        // stand out on the red.
        QColor tint = m_lightStyle ? c.text33 : c.titleBarText;
        if (underMouse()) {
            if (m_danger) {
                p.fillRect(rect(), c.danger);
                tint = Qt::white;
            } else {
                p.fillRect(rect(), m_lightStyle ? c.hoverF4 : QColor(255, 255, 255, 40));
            }
        }
        // Centres a 16 px icon: in a 36 by 28 button it starts at (10, 6).
        const QRectF icon(QPointF((width() - 16) / 2.0, (height() - 16) / 2.0), QSizeF(16, 16));
        OvAssets::paint(p, icon, m_icon, tint);
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The release comes to the button that took the press, even with the pointer elsewhere, so
        // sliding off before letting go cancels the action.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }

    // Accepting the press makes this button the receiver of the matching release and keeps the
    // press from reaching the parent widgets.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }

private:
    QString m_icon;
    bool m_danger;
    bool m_lightStyle;
    std::function<void()> m_onTap;
};

} // namespace

OvWindowsControlBar::OvWindowsControlBar(bool lightStyle, QWidget *parent)
    : OvStatelessView(parent)
    , m_lightStyle(lightStyle)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QWidget *OvWindowsControlBar::onBuild()
{
    // Called on each build as well, since the bar may have come into a window since the last one.
    followWindow();
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The bar is often built before its screen is placed in the main window, so each button asks for the window
    // it is in when it is pressed.
    const QPointer<OvWindowsControlBar> self(this);
    // Gives null when the bar is gone or has no parent. In the latter case window() returns the
    // bar itself, which must not be minimised or closed as if it were the main window.
    const auto topLevel = [self]() -> QWidget * {
        QWidget *w = self ? self->window() : nullptr;
        return w != self ? w : nullptr;
    };
    auto *minimise = new WindowButton(
        QStringLiteral("assets/icons/ic_window_minimize.svg"), false, m_lightStyle,
        [topLevel] {
            if (QWidget *w = topLevel())
                w->showMinimized();
        },
        row);
    minimise->setObjectName(QStringLiteral("windowMinimize"));
    layout->addWidget(minimise);
    const bool maximised = isMaximised(window());
    // Recorded together with the icon choice: event() and eventFilter() compare against it to
    // decide whether a rebuild is needed.
    m_shownMaximised = maximised;
    auto *maximise = new WindowButton(
        maximised ? QStringLiteral("assets/icons/ic_window_restore.svg")
                  : QStringLiteral("assets/icons/ic_window_maximize.svg"),
        false, m_lightStyle,
        [topLevel] {
            QWidget *w = topLevel();
            if (!w)
                return;
            if (w->isMaximized())
                w->showNormal();
            else
                w->showMaximized();
        },
        row);
    maximise->setObjectName(QStringLiteral("windowMaximize"));
    layout->addWidget(maximise);
    auto *close = new WindowButton(
        QStringLiteral("assets/icons/ic_window_close.svg"), true, m_lightStyle,
        [topLevel] {
            if (QWidget *w = topLevel())
                w->close();
        },
        row);
    close->setObjectName(QStringLiteral("windowClose"));
    layout->addWidget(close);
    return row;
}

bool OvWindowsControlBar::isMaximised(const QWidget *window)
{
    // Full screen counts as maximised here, both for the icon and for the comparison with
    // m_shownMaximised.
    return window->isMaximized() || window->isFullScreen();
}

void OvWindowsControlBar::followWindow()
{
    QWidget *w = window();
    // A bar without a parent is its own window and is not watched; a window already watched needs
    // no second installation.
    if (w == this || w == m_watched)
        return;
    // The old window is let go first, so that its state changes no longer reach this bar. The
    // pointer is null if that window has been destroyed.
    if (m_watched)
        m_watched->removeEventFilter(this);
    m_watched = w;
    w->installEventFilter(this);
}

bool OvWindowsControlBar::event(QEvent *event)
{
    // Placed into another window: its state is the one the maximise button shows. The buttons themselves find
    // their window when pressed, so the bar is rebuilt only for another icon; a rebuild while the pointer is on a
    // button would lose that button's press.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) {
        // ParentChange tells of a new parent of the bar itself; Show also covers an ancestor that
        // was moved into another window with the bar inside.
        followWindow();
        if (m_watched && isMaximised(m_watched) != m_shownMaximised)
            markNeedsBuild();
    }
    return OvStatelessView::event(event);
}

bool OvWindowsControlBar::eventFilter(QObject *watched, QEvent *event)
{
    // The state is compared as well as the event type, because minimising also sends
    // WindowStateChange without necessarily changing the icon. The event is passed on, never
    // swallowed.
    if (watched == m_watched && event->type() == QEvent::WindowStateChange
        && isMaximised(m_watched) != m_shownMaximised)
        markNeedsBuild();
    return OvStatelessView::eventFilter(watched, event);
}
