#include "app/restart_wrapper.h"

#include <QPointer>
#include <QVBoxLayout>

#include "app/app_root.h"
#include "core/config/app_utils.h"
#include "core/logic/logic_registry.h"
#include "widgets/ov_navigator/app.h"
#include "widgets/ov_view/ov_view_base.h"

RestartWrapper::RestartWrapper(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("restartWrapper"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildRoot();
    const QPointer<RestartWrapper> self = this;
    AppUtils::setRestartHandler([self] {
        if (self)
            self->restart();
    });
}

RestartWrapper::~RestartWrapper()
{
    AppUtils::setRestartHandler({});
}

void RestartWrapper::buildRoot()
{
    m_root = new AppRoot(this);
    layout()->addWidget(m_root);
    ++m_generation;
}

void RestartWrapper::restart()
{
    AppRoot *old = m_root;
    // Dispose first, so that every screen's close hook runs while the logic objects it talks to still exist.
    OvViewBase::disposeTree(old);
    LogicRegistry::instance().clear();
    App::renewNavigatorKey();
    layout()->removeWidget(old);
    old->hide();
    // Later: the restart may have been asked for from a handler of a widget inside the old tree.
    old->deleteLater();
    buildRoot();
    m_root->show();
    Q_EMIT restarted();
}
