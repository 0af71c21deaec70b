#pragma once

#include <QObject>

class QSocketNotifier;

// Hands SIGTERM, SIGHUP and SIGINT (a logout, a shutdown, `kill`, a closed terminal, Ctrl+C) to the event loop
// instead of ending the process where it stands: the handler only writes the signal's number to a socket pair,
// whose other end a notifier reads on the GUI thread. One object per process: the handlers stay until the process
// ends, so a signal that comes once the object is gone (while the program ends) goes nowhere.
class QuitSignals final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QuitSignals)

public:
    explicit QuitSignals(QObject *parent = nullptr);

Q_SIGNALS:
    // On the GUI thread, once for each signal that arrived.
    void received(int signal);

private:
    void readSignals();

    QSocketNotifier *m_notifier = nullptr;
};
