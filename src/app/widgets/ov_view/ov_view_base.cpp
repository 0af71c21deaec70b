/*
 * Turns polish events and observable changes into builds of a view's content. The first build runs
 * synchronously through ensureBuilt; later ones go through markNeedsBuild, which queues a single
 * rebuildNow until that has run. Subscriptions made while m_building is set last until the next
 * build, which drops them and collects its own. Replaced content is disposed before it is given to
 * deleteLater, and once disposed a view starts no further build.
 */
#include "widgets/ov_view/ov_view_base.h"

#include <exception>

#include <QEvent>
#include <QVBoxLayout>

#include "widgets/ov_theme/ov_theme_scope.h"
#include "widgets/ov_theme/ov_theme_utils.h"

OvViewBase::OvViewBase(QWidget *parent)
    : QWidget(parent)
{ }

OvViewBase::~OvViewBase()
{
    dropSubscriptions();
}

OvBaseTheme OvViewBase::colors() const
{
    if (const OvThemeScope *scope = OvThemeScope::of(this))
        return scope->theme();
    if (m_building) {
        auto *self = const_cast<OvViewBase *>(this);
        const Observable<OvBaseTheme> &theme = OvThemeUtils::appTheme();
        // The theme is connected here rather than through subscribe because its handler must also
        // set m_themeChanged, which makes rebuildNow call dependenciesChanged before it builds.
        if (!m_watched.contains(&theme)) {
            self->m_watched.append(&theme);
            self->m_subscriptions.append(connect(&theme, &ObservableBase::changed, self, [self] {
                self->m_themeChanged = true;
                self->markNeedsBuild();
            }));
        }
    }
    return OvThemeUtils::appTheme().value();
}

void OvViewBase::subscribe(const ObservableBase &observable)
{
    // Reading one observable twice in a build makes one connection; reading it outside a build
    // makes none.
    if (!m_building || m_watched.contains(&observable))
        return;
    m_watched.append(&observable);
    m_subscriptions.append(connect(&observable, &ObservableBase::changed, this, &OvViewBase::markNeedsBuild));
}

void OvViewBase::markNeedsBuild()
{
    // Before the first build there is nothing to refresh: that build will read the current values
    // anyway.
    if (m_disposed || !m_built || m_scheduled)
        return;
    m_scheduled = true;
    QMetaObject::invokeMethod(this, &OvViewBase::rebuildNow, Qt::QueuedConnection);
}

void OvViewBase::ensureBuilt()
{
    if (m_built || m_disposed)
        return;
    // Set ahead of the hook, so a hook that calls ensureBuilt returns at once instead of
    // recursing. The hook may also dispose the view, hence the second check.
    m_built = true;
    beforeFirstBuild();
    if (m_disposed)
        return;
    build();
}

bool OvViewBase::event(QEvent *event)
{
    if (event->type() == QEvent::Polish)
        ensureBuilt();
    return QWidget::event(event);
}

void OvViewBase::build()
{
    // Dropped before building, so an observable read last time but not this time no longer
    // triggers rebuilds.
    dropSubscriptions();
    m_building = true;
    QWidget *fresh = nullptr;
    try {
        fresh = buildContent();
    } catch (const std::exception &e) {
        // Builds run from the event loop, which an exception must not cross: keep the old content.
        m_building = false;
        qWarning("view build failed: %s", e.what());
        return;
    }
    m_building = false;
    ++m_buildCount;

    QPointer<QWidget> old = m_content;
    // A build may return the widget it returned before; that one must not be disposed and deleted
    // below.
    if (old == fresh)
        old = nullptr;
    m_content = fresh;
    if (fresh) {
        if (!m_layout) {
            m_layout = new QVBoxLayout(this);
            m_layout->setContentsMargins(0, 0, 0, 0);
            m_layout->setSpacing(0);
        }
        m_layout->addWidget(fresh);
        // The layout would show it on the next turn of the event loop, and a paint in between would draw the
        // view empty: show it now, unless the build hid it on purpose.
        if (isVisible() && !(fresh->isHidden() && fresh->testAttribute(Qt::WA_WState_ExplicitShowHide)))
            fresh->show();
    }
    if (old) {
        if (m_layout)
            m_layout->removeWidget(old);
        disposeTree(old);
        old->hide();
        old->deleteLater();
    }
}

void OvViewBase::rebuildNow()
{
    // Cleared first, so that a change made during the hook or the build can queue another rebuild.
    m_scheduled = false;
    if (m_disposed)
        return;
    if (m_themeChanged) {
        m_themeChanged = false;
        dependenciesChanged();
        if (m_disposed)
            return;
    }
    build();
}

void OvViewBase::dropSubscriptions()
{
    for (const auto &c : std::as_const(m_subscriptions))
        disconnect(c);
    m_subscriptions.clear();
    m_watched.clear();
}

void OvViewBase::dispose()
{
    if (m_disposed)
        return;
    // Set before the hook runs, so a nested call returns early and onDispose runs once.
    m_disposed = true;
    dropSubscriptions();
    disposeHook();
}

void OvViewBase::disposeTree(QWidget *root)
{
    if (!root)
        return;
    // Guarded pointers, since a dispose hook may delete other views in the list; those are
    // skipped.
    QList<QPointer<OvViewBase>> views;
    if (auto *self = qobject_cast<OvViewBase *>(root))
        views.append(self);
    for (OvViewBase *v : root->findChildren<OvViewBase *>())
        views.append(v);
    // findChildren lists parents before their children; disposing in reverse runs the deepest views first.
    for (auto it = views.crbegin(); it != views.crend(); ++it) {
        if (*it)
            (*it)->dispose();
    }
}
