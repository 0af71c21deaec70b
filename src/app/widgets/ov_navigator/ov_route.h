#pragma once

#include <functional>

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QVariant>
#include <QWidget>

class OvNavigator;

// The kinds of layer a navigator stacks. Pages fill the window; the others float over what lies below them
// behind a barrier.
enum class OvRouteKind
{
    Page,
    CenterDialog,
    BottomSheet,
    BlurPopup,
};

// The band of the stack a route belongs to. A route stays above every route of a lower tier, whichever was pushed
// first: the lock screen and the dialogs it opens cover whatever the rest of the program opens after it.
enum class OvRouteTier
{
    Normal,
    Lock,
};

struct OvRouteOptions
{
    // Drawn over everything below; the kind's own colour when left invalid.
    QColor barrierColor;
    // A press on the barrier and Escape close the layer; when false only the layer's own controls close it.
    bool dismissible = true;
    // Bottom sheets: when true the sheet may be as tall as the window, else at most 9/16 of it.
    bool scrollControlled = false;
    // Blurred pop-ups: the blur radius of the snapshot of what lies below.
    qreal blurRadius = 5;
    OvRouteTier tier = OvRouteTier::Normal;
};

// One layer of the navigator's stack: covers the navigator, paints its barrier and places its content by kind.
// Owned by its navigator from push on; removed only through OvNavigator::removeRoute (directly or by the back
// action), which disposes its views, releases the logic objects its screens registered and deletes it later.
class OvRoute : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvRoute)

public:
    // A back-request guard: returns false to keep the route (a page that turns back into a double-press hint).
    using WillPop = std::function<bool()>;

    OvRoute(OvRouteKind kind, QWidget *content, const OvRouteOptions &options = {});
    ~OvRoute() override;

    OvRouteKind kind() const { return m_kind; }
    OvRouteTier tier() const { return m_options.tier; }
    QWidget *content() const { return m_content; }
    bool isDismissible() const { return m_options.dismissible; }
    QColor barrierColor() const;
    const OvRouteOptions &options() const { return m_options; }
    OvNavigator *navigator() const;
    // Whether the route has been removed (it may still exist until its deferred deletion).
    bool isRemoved() const { return m_removed; }

    // Guards consulted by OvNavigator::maybePop; a guard goes with its owner.
    void addWillPop(QObject *owner, WillPop guard);
    bool willPop() const;

    // The snapshot of what lies below, taken by the navigator when a blurred pop-up is pushed.
    void setBackdrop(const QImage &image);

Q_SIGNALS:
    // Emitted once when the route is removed, with the value it was closed with (invalid for a plain back).
    void closed(const QVariant &result);

protected:
    // Places the content for the route's kind inside rect(); override for other placements.
    virtual void layoutContent();

    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class OvNavigator;

    void barrierPressed();

    struct Guard
    {
        QPointer<QObject> owner;
        WillPop guard;
    };

    OvRouteKind m_kind;
    QPointer<QWidget> m_content;
    OvRouteOptions m_options;
    QList<Guard> m_guards;
    QImage m_backdrop;
    bool m_removed = false;
};
