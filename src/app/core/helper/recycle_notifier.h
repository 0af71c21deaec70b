#pragma once

#include <QObject>

// Tells the recycle-bin page that its list may have changed. The page connects with itself as context; with no
// page nobody listens and nothing happens.
class RecycleNotifier final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RecycleNotifier)

public:
    explicit RecycleNotifier(QObject *parent = nullptr);

    // Created on first use on the GUI thread, never replaced.
    static RecycleNotifier &instance();

Q_SIGNALS:
    void refreshNeeded();
};
