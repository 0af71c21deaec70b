/*
 * Animates a route's layer in and out. slideUp and fadeIn animate the live content or layer at
 * once, while the two close functions wait for the route's closed signal and animate a LayerGhost,
 * a picture parented to the navigator, so the route need not outlive its signal for the animation
 * to finish. The ghost is deleted when its animation ends. A null route or a duration of zero or
 * less means no animation. slideUp reads the content's position when called, so the content must
 * be in its final place by then.
 */
#include "widgets/ov_dialog/ov_dialog_transition.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPointer>
#include <QPropertyAnimation>
#include <QVariantAnimation>

#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_navigator/ov_route.h"

namespace {

// A picture of a closed layer, drawn over everything while it leaves.
class LayerGhost final : public QWidget
{
public:
    LayerGhost(QWidget *parent, QPixmap pixmap)
        : QWidget(parent)
        , m_pixmap(std::move(pixmap))
    {
        // Clicks go through the ghost to what lies under it, so the user need not wait for the
        // animation.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setObjectName(QStringLiteral("ovLayerGhost"));
    }

    void setOpacity(qreal opacity)
    {
        m_opacity = opacity;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setOpacity(m_opacity);
        painter.drawPixmap(rect(), m_pixmap);
    }

private:
    QPixmap m_pixmap;
    qreal m_opacity = 1;
};

} // namespace

void OvDialogTransition::slideUp(OvRoute *route, int durationMs)
{
    QWidget *content = route ? route->content() : nullptr;
    if (!content || durationMs <= 0)
        return;
    const QPoint end = content->pos();
    auto *animation = new QPropertyAnimation(content, "pos", content);
    animation->setDuration(durationMs);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    // In a route 800 high the content starts at y 800, just below the visible area, and rises to
    // where it was.
    animation->setStartValue(QPoint(end.x(), route->height()));
    animation->setEndValue(end);
    content->move(end.x(), route->height());
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void OvDialogTransition::slideDownOnClose(OvRoute *route, int durationMs)
{
    if (!route || durationMs <= 0)
        return;
    QPointer<OvRoute> guard(route);
    QObject::connect(route, &OvRoute::closed, route, [guard, durationMs] {
        OvNavigator *navigator = guard ? guard->navigator() : nullptr;
        QWidget *content = guard ? guard->content() : nullptr;
        if (!navigator || !content)
            return;
        auto *ghost = new LayerGhost(navigator, content->grab());
        // The ghost's parent is the navigator, so the content's corner is mapped to its
        // coordinates; content->pos() would be relative to the content's own parent.
        const QRect from(content->mapTo(navigator, QPoint(0, 0)), content->size());
        ghost->setGeometry(from);
        ghost->show();
        ghost->raise();
        auto *animation = new QPropertyAnimation(ghost, "pos", ghost);
        animation->setDuration(durationMs);
        animation->setEasingCurve(QEasingCurve::InCubic);
        animation->setStartValue(from.topLeft());
        animation->setEndValue(QPoint(from.x(), navigator->height()));
        QObject::connect(animation, &QAbstractAnimation::finished, ghost, &QObject::deleteLater);
        animation->start();
    });
}

void OvDialogTransition::fadeIn(OvRoute *route, int durationMs)
{
    if (!route || durationMs <= 0)
        return;
    auto *effect = new QGraphicsOpacityEffect(route);
    effect->setOpacity(0);
    route->setGraphicsEffect(effect);
    // The route owns the effect and the effect owns the animation, so dropping the effect also
    // ends an unfinished fade.
    auto *animation = new QPropertyAnimation(effect, "opacity", effect);
    animation->setDuration(durationMs);
    animation->setEasingCurve(QEasingCurve::Linear);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    QPointer<OvRoute> guard(route);
    // An opacity effect re-renders the whole layer on every change; drop it once the layer is opaque.
    QObject::connect(animation, &QAbstractAnimation::finished, route, [guard] {
        if (guard)
            guard->setGraphicsEffect(nullptr);
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void OvDialogTransition::fadeOutOnClose(OvRoute *route, int durationMs)
{
    if (!route || durationMs <= 0)
        return;
    QPointer<OvRoute> guard(route);
    QObject::connect(route, &OvRoute::closed, route, [guard, durationMs] {
        OvNavigator *navigator = guard ? guard->navigator() : nullptr;
        if (!navigator)
            return;
        // A fade-in may still be running; dropping its effect before the grab keeps the picture
        // from being taken half transparent.
        guard->setGraphicsEffect(nullptr);
        auto *ghost = new LayerGhost(navigator, guard->grab());
        ghost->setGeometry(guard->geometry());
        ghost->show();
        ghost->raise();
        // LayerGhost declares no Qt property for its opacity, so a plain value animation feeds
        // setOpacity, where the slide can animate "pos" directly.
        auto *animation = new QVariantAnimation(ghost);
        animation->setDuration(durationMs);
        animation->setEasingCurve(QEasingCurve::Linear);
        animation->setStartValue(1.0);
        animation->setEndValue(0.0);
        QObject::connect(animation, &QVariantAnimation::valueChanged, ghost,
            [ghost](const QVariant &v) { ghost->setOpacity(v.toDouble()); });
        // The animation is a child of the ghost and is deleted with it.
        QObject::connect(animation, &QAbstractAnimation::finished, ghost, &QObject::deleteLater);
        animation->start();
    });
}
