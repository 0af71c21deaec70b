#pragma once

#include <QLabel>
#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QString>

class QTimer;
class QWidget;

// How a tooltip's bubble sets its text: the font size before the interface scale, the line height as a factor of
// the font size (0 for the font's own), and the room around the text.
struct OvTooltipStyle
{
    qreal fontSize = 12;
    qreal lineHeight = 0;
    QMargins padding{8, 4, 8, 4};
};

// The hover tooltip of the kit: white 12 px (scaled) text on black at opacity 0.7, corners of radius 5, centred
// under its widget with its top verticalOffset px below the widget's centre. Drawn in the navigator's tooltip
// layer. Lives as a child of the widget it describes.
class OvTooltip final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvTooltip)

public:
    static constexpr int defaultOffset = 21;
    static constexpr int waitMs = 500;

    OvTooltip(QWidget *target, const QString &text, int verticalOffset = defaultOffset);
    ~OvTooltip() override;

    QString text() const { return m_text; }
    // An empty text shows nothing.
    void setText(const QString &text);
    // How long the pointer rests on the widget before the bubble shows (waitMs unless set).
    void setWaitMs(int ms);
    void setStyle(const OvTooltipStyle &style);
    // Shows at once (tests and keyboard focus); hides.
    void showNow();
    void hide();
    // The bubble on screen, or null.
    QLabel *bubble() const { return m_bubble; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    QWidget *m_target;
    QString m_text;
    int m_offset;
    OvTooltipStyle m_style;
    QTimer *m_wait;
    QPointer<QLabel> m_bubble;
};
