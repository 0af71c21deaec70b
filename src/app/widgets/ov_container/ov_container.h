#pragma once

#include <functional>
#include <optional>

#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QMargins>
#include <QPointer>
#include <QTimer>
#include <QWidget>

struct OvBoxShadow
{
    QColor color;
    QPointF offset;
    qreal blurRadius = 0;
};

struct OvContainerOptions
{
    // Taken over by the container.
    QWidget *child = nullptr;
    std::optional<int> width;
    std::optional<int> height;
    std::optional<QColor> color;
    std::optional<QColor> pressColor;
    std::optional<QColor> hoverColor;
    QMargins padding;
    QMargins margin;
    // Where the child stands inside the box (absent: it fills the box).
    std::optional<Qt::Alignment> alignment;
    qreal borderRadius = 0;
    std::optional<QColor> borderColor;
    qreal borderWidth = 1;
    // In the box's own coordinates (0 to 1 with QGradient::ObjectMode).
    std::optional<QLinearGradient> gradient;
    QList<OvBoxShadow> shadows;
    // Drawn over the background, covering the box.
    QImage image;
    std::function<void()> onTap;
    std::function<void(QPointF)> onTapUp;
    std::function<void()> onDoubleTap;
    std::function<void()> onLongPress;
    std::optional<bool> visible;
    std::optional<qreal> opacity;
};

// A box that changes its colour under the pointer and while pressed, and takes taps. The hover colour wins over
// the press colour. A box without handlers and without a hover colour tracks nothing and keeps the arrow cursor.
class OvContainer final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvContainer)

public:
    static constexpr int longPressMs = 500;

    explicit OvContainer(OvContainerOptions options = {}, QWidget *parent = nullptr);

    const OvContainerOptions &options() const { return m_options; }
    QWidget *child() const { return m_child; }

    bool isPressed() const { return m_pressed; }
    bool isHovered() const { return m_hovered; }
    bool takesTaps() const;
    // The background shown now (none when the box has no colour in this state).
    std::optional<QColor> currentBackground() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QRectF box() const;

    OvContainerOptions m_options;
    QPointer<QWidget> m_child;
    QTimer m_longPress;
    bool m_pressed = false;
    bool m_hovered = false;
    bool m_longPressed = false;
};

// Builds its content again whenever the pointer enters or leaves it.
class OvHover final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvHover)

public:
    using Builder = std::function<QWidget *(bool hovered)>;

    explicit OvHover(Builder builder, QWidget *parent = nullptr);

    bool isHovered() const { return m_hovered; }
    QWidget *content() const { return m_content; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void rebuild();

    Builder m_builder;
    QPointer<QWidget> m_content;
    bool m_hovered = false;
};
