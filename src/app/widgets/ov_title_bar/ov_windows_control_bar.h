#pragma once

#include "widgets/ov_view/ov_stateless_view.h"

// The window's own minimise, maximise (restore) and close buttons, for screens that draw their own title area.
// A frameless window on Linux has no system buttons, so these take their place.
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
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_lightStyle;
    bool m_watching = false;
};
