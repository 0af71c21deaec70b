/*
 * Holds the one bridge in force and supplies the behaviour that applies before widgets exist.
 * Calls go through instance(), which dereferences the pointer kept in current(), and install()
 * swaps that pointer. The fallback logs each request and finishes at once with a refusing or empty
 * answer, so a coroutine awaiting it does not hang.
 */
#include "core/ui/ui_bridge.h"

#include <utility>

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcUi, "plumeo.ui")

class NoLoading final : public UiLoading
{
public:
    void setMessage(const QString &) override { }
    void dismiss() override { }
};

// In force until the widget layer installs its bridge: nothing can be shown yet, so everything is logged.
class LoggingUiBridge final : public UiBridge
{
public:
    void showToast(const QString &text, ToastLength) override { qCInfo(lcUi) << "toast:" << text; }

    QCoro::Task<> showMessage(QString title, QString message, QString, bool) override
    {
        qCInfo(lcUi) << "message:" << title << message;
        co_return;
    }

    QCoro::Task<bool> confirm(QString title, QString, QString, bool) override
    {
        qCInfo(lcUi) << "confirm (answered no):" << title;
        co_return false;
    }

    std::unique_ptr<UiLoading> showLoading(const QString &message, bool) override
    {
        qCInfo(lcUi) << "loading:" << message;
        return std::make_unique<NoLoading>();
    }

    QCoro::Task<QString> pickFile(QString title, QStringList) override
    {
        qCInfo(lcUi) << "file picker (nothing picked):" << title;
        co_return QString();
    }
};

// The fallback is built on first use, so a call during start-up already finds a bridge. install()
// puts a fallback in for null, which keeps this pointer set.
std::unique_ptr<UiBridge> &current()
{
    static std::unique_ptr<UiBridge> bridge = std::make_unique<LoggingUiBridge>();
    return bridge;
}

} // namespace

void UiBridge::showNotice(const QString &key, const QString &text)
{
    qCInfo(lcUi) << "notice:" << key << text;
}

void UiBridge::hideNotice(const QString &key)
{
    qCInfo(lcUi) << "notice gone:" << key;
}

void UiWithdrawal::withdraw() const
{
    if (m_state->withdrawn)
        return;
    // Set before the handler runs, so a handler that calls withdraw() again returns early. The
    // exchange empties the slot first, which limits each handler to one run.
    m_state->withdrawn = true;
    if (const std::function<void()> close = std::exchange(m_state->close, {}))
        close();
}

void UiWithdrawal::onWithdraw(std::function<void()> close) const
{
    // Covers a withdrawal that came before the question was shown: the handler runs here and is
    // not stored.
    if (m_state->withdrawn) {
        if (close)
            close();
        return;
    }
    m_state->close = std::move(close);
}

QCoro::Task<int> UiBridge::choose(QString title, QString, QStringList, UiWithdrawal withdrawal)
{
    // Tells the asker's own withdrawal (-2) from a question left unanswered (-1).
    if (withdrawal.isWithdrawn())
        co_return withdrawn;
    qCInfo(lcUi) << "question (closed unanswered):" << title;
    co_return -1;
}

QCoro::Task<> UiBridge::input(QString title, QString, QString, QString, InputHandler)
{
    qCInfo(lcUi) << "input (nothing confirmed):" << title;
    co_return;
}

UiBridge &UiBridge::instance()
{
    return *current();
}

std::unique_ptr<UiBridge> UiBridge::install(std::unique_ptr<UiBridge> bridge)
{
    if (!bridge)
        bridge = std::make_unique<LoggingUiBridge>();
    // After the swap the parameter holds the former bridge. References from an earlier instance()
    // stay valid only while the caller keeps the returned pointer.
    std::swap(bridge, current());
    return bridge;
}
