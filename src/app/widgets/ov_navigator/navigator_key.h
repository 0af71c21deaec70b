#pragma once

#include <QObject>
#include <QPointer>

#include "widgets/ov_navigator/ov_navigator.h"

// Names the root navigator, so that code without a view of its own (toasts, dialogs from logic) reaches it.
// A restart of the screen tree makes a new key.
class NavigatorKey final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NavigatorKey)

public:
    explicit NavigatorKey(QObject *parent = nullptr);

    OvNavigator *currentState() const { return m_navigator; }
    void attach(OvNavigator *navigator) { m_navigator = navigator; }

private:
    QPointer<OvNavigator> m_navigator;
};
