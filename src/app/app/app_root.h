#pragma once

#include <QPointer>
#include <QWidget>

class OvNavigator;

// The root of the screen tree: the root navigator (which carries the toasts and answers to App::navigatorKey)
// with the start page as its first route. On creation it refreshes the signed-in user and applies the chosen
// editor font. RestartWrapper makes a new one after a sign-out; everything the root sets up is owned by it and
// goes with it.
class AppRoot final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppRoot)

public:
    explicit AppRoot(QWidget *parent = nullptr);

    OvNavigator *navigator() const { return m_navigator; }

private:
    OvNavigator *m_navigator = nullptr;
};
