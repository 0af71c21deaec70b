#pragma once

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include "core/utils/observable.h"
#include "widgets/ov_theme/ov_base_theme.h"

class QVBoxLayout;

// What the two screen bases and the reactive builder share: a view that builds its content into itself, reads
// observables while building and is built again when one of them changes.
//
// Building: the first build runs when the view is polished (shown) or when ensureBuilt() is called. onBuild
// returns the content (or null for a view that paints itself); the view lays it out to fill itself.
//
// Rebuilds are queued and coalesced: any number of changes before the event loop turns give one rebuild. The old
// content is disposed (onDispose of every stateful view in it) and deleted with deleteLater(), so a click handler
// that changes an observable never deletes the widget it is running in.
class OvViewBase : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvViewBase)

public:
    ~OvViewBase() override;

    // The colour set in force at this view. Read while building, it makes the view rebuild when the set changes.
    OvBaseTheme colors() const;

    // Reads an observable; while building, the view subscribes to it for the next rebuild.
    template <typename T> const T &watch(const Observable<T> &observable)
    {
        subscribe(observable);
        return observable.value();
    }
    template <typename T> const QList<T> &watch(const ObservableList<T> &observable)
    {
        subscribe(observable);
        return observable.value();
    }
    void subscribe(const ObservableBase &observable);

    // Asks for a rebuild on the next turn of the event loop.
    void markNeedsBuild();
    // Builds now if the view has never been built.
    void ensureBuilt();
    bool isBuilt() const { return m_built; }
    bool isDisposed() const { return m_disposed; }
    int buildCount() const { return m_buildCount; }
    // The widget the last build returned, or null.
    QWidget *content() const { return m_content; }

    // Runs the dispose hooks of every view at or under root, deepest first, and stops their rebuilds. Whoever takes
    // a view tree away for good (a route closing, a rebuild replacing content) calls it before deleting the tree.
    static void disposeTree(QWidget *root);

protected:
    explicit OvViewBase(QWidget *parent = nullptr);

    virtual QWidget *buildContent() = 0;
    // Hooks for the stateful base.
    virtual void beforeFirstBuild() { }
    virtual void dependenciesChanged() { }
    virtual void disposeHook() { }

    bool event(QEvent *event) override;

private:
    void build();
    void rebuildNow();
    void dropSubscriptions();
    void dispose();

    QVBoxLayout *m_layout = nullptr;
    QPointer<QWidget> m_content;
    QList<QMetaObject::Connection> m_subscriptions;
    QList<const ObservableBase *> m_watched;
    bool m_built = false;
    bool m_building = false;
    bool m_scheduled = false;
    bool m_disposed = false;
    bool m_themeChanged = false;
    int m_buildCount = 0;
};
