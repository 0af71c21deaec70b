#pragma once

#include <QPointer>

#include "widgets/ov_view/ov_stateless_view.h"

// The window's own minimise, maximise (restore) and close buttons, for screens that draw their own title area.
// A frameless window on Linux has no system buttons, so these take their place. They act on the top-level window
// the bar is in at the moment a button is pressed (objects "windowMinimize", "windowMaximize", "windowClose").
class OvWindowsControlBar final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvWindowsControlBar)

public:
    static constexpr int buttonWidth = 36;
    static constexpr int buttonHeight = 28;

    explicit OvWindowsControlBar(bool lightStyle = true, QWidget *parent = nullptr);

protected:
    QWidget *onBuild() override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Watches the top-level window the bar is in now for its state changes.
    void followWindow();
    static bool isMaximised(const QWidget *window);

    bool m_lightStyle;
    // What the maximise button shows; the bar is rebuilt only when the window's state no longer matches it, so a
    // press is never lost to a rebuild for a state notice that changed nothing.
    bool m_shownMaximised = false;
    QPointer<QWidget> m_watched;
};
