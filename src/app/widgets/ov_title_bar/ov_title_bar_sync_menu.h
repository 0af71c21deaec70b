#pragma once

#include <QColor>

#include "widgets/ov_view/ov_stateless_view.h"

class OvTooltip;
class QTimer;

// The sync action: the sync icon while idle (with a yellow dot while changes wait), a spinner while a sync runs.
// A tap starts a full sync, reporting by toast, in either state.
class OvTitleBarSyncMenu final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvTitleBarSyncMenu)

public:
    static constexpr quint32 waitingDotColor = 0xFFFFC31B;
    static constexpr qreal waitingDotSize = 3.5;
    static constexpr qreal spinnerPadding = 8;
    static constexpr qreal spinnerStroke = 2;

    explicit OvTitleBarSyncMenu(const QColor &color, QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    bool showsSpinner() const { return m_syncing; }
    bool showsDot() const { return !m_syncing && m_needSync; }
    OvTooltip *tooltip() const { return m_tooltip; }
    QSize sizeHint() const override { return {32, 32}; }

protected:
    QWidget *onBuild() override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QColor m_color;
    bool m_syncing = false;
    bool m_needSync = false;
    bool m_pressed = false;
    int m_angle = 0;
    QTimer *m_spin;
    OvTooltip *m_tooltip;
};
