#include "quit_signals.h"

#include <array>
#include <cerrno>
#include <csignal>

#include <sys/socket.h>
#include <unistd.h>

#include <QLoggingCategory>
#include <QSocketNotifier>

namespace {

Q_LOGGING_CATEGORY(lcSignals, "plumeo.host")

constexpr std::array handled{SIGTERM, SIGHUP, SIGINT};

// [0] is written by the handler (never blocking: once nobody reads, a full pair only drops the byte), [1] read on
// the GUI thread.
int s_pair[2] = {-1, -1};

extern "C" void onSignal(int signal)
{
    // Only what is safe in a handler: one write, errno as it was.
    const int saved = errno;
    const char number = char(signal);
    [[maybe_unused]] const ssize_t written = ::write(s_pair[0], &number, 1);
    errno = saved;
}

bool setHandler(int signal)
{
    struct sigaction action = {};
    action.sa_handler = &onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return ::sigaction(signal, &action, nullptr) == 0;
}

} // namespace

QuitSignals::QuitSignals(QObject *parent)
    : QObject(parent)
{
    Q_ASSERT(s_pair[0] < 0);
    if (s_pair[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, s_pair) != 0) {
        qCWarning(lcSignals) << "signals end the program at once: no socket pair" << errno;
        return;
    }
    m_notifier = new QSocketNotifier(s_pair[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &QuitSignals::readSignals);
    for (const int signal : handled) {
        if (!setHandler(signal))
            qCWarning(lcSignals) << "signal" << signal << "ends the program at once: no handler" << errno;
    }
}

void QuitSignals::readSignals()
{
    char numbers[16];
    for (;;) {
        const ssize_t got = ::read(s_pair[1], numbers, sizeof numbers);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return;
        for (ssize_t i = 0; i < got; ++i)
            Q_EMIT received(int(numbers[i]));
    }
}
