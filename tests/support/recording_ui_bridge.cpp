/*
 * Stands in for the user in tests: calls are written to a log, and questions are answered from
 * lists the test filled beforehand, taken from the front. Loading handles report back through a
 * plain pointer to the bridge that made them, so the bridge must outlive them. UiRecorder installs
 * such a bridge and later puts the earlier one back.
 */
#include "support/recording_ui_bridge.h"

#include <QFuture>
#include <QPromise>

#include <qcoro/qcorofuture.h>

namespace {

class RecordingLoading final : public UiLoading
{
public:
    RecordingLoading(RecordingUiBridge *bridge, QString message)
        : m_bridge(bridge)
        , m_message(std::move(message))
    { }
    // Dropping the handle counts as dismissing it, so openLoadings comes down even when the caller
    // never calls dismiss().
    ~RecordingLoading() override { dismiss(); }

    void setMessage(const QString &message) override
    {
        m_message = message;
        m_bridge->log << QStringLiteral("loadingMessage:") + message;
    }

    void dismiss() override
    {
        // An explicit dismiss() followed by the destructor must lower the count and log only once.
        if (m_dismissed)
            return;
        m_dismissed = true;
        --m_bridge->openLoadings;
        m_bridge->log << QStringLiteral("dismiss:") + m_message;
    }

private:
    RecordingUiBridge *m_bridge;
    QString m_message;
    bool m_dismissed = false;
};

} // namespace

void RecordingUiBridge::showToast(const QString &text, ToastLength length)
{
    log << (length == ToastLength::Long ? QStringLiteral("toastLong:") : QStringLiteral("toast:")) + text;
}

QCoro::Task<> RecordingUiBridge::showMessage(QString title, QString message, QString, bool)
{
    log << QStringLiteral("message:%1|%2").arg(title, message);
    co_return;
}

QCoro::Task<bool> RecordingUiBridge::confirm(QString title, QString message, QString, bool)
{
    log << QStringLiteral("confirm:%1|%2").arg(title, message);
    co_return confirmAnswers.isEmpty() ? false : confirmAnswers.takeFirst();
}

std::unique_ptr<UiLoading> RecordingUiBridge::showLoading(const QString &message, bool)
{
    log << QStringLiteral("loading:") + message;
    ++openLoadings;
    return std::make_unique<RecordingLoading>(this, message);
}

QCoro::Task<QString> RecordingUiBridge::pickFile(QString title, QStringList)
{
    log << QStringLiteral("pick:") + title;
    co_return pickedFile;
}

void RecordingUiBridge::showNotice(const QString &key, const QString &text)
{
    log << QStringLiteral("notice:") + text;
    notices.insert(key, text);
}

void RecordingUiBridge::hideNotice(const QString &key)
{
    if (notices.remove(key))
        log << QStringLiteral("hideNotice:") + key;
}

QCoro::Task<int> RecordingUiBridge::choose(QString title, QString message, QStringList answers, UiWithdrawal withdrawal)
{
    // A question withdrawn before it is shown leaves no log entry and uses up no scripted answer.
    if (withdrawal.isWithdrawn())
        co_return withdrawn;
    log << QStringLiteral("choose:%1|%2|%3").arg(title, message, answers.join(QLatin1Char('/')));
    const int answer = chooseAnswers.isEmpty() ? -1 : chooseAnswers.takeFirst();
    if (answer == stayOpen) {
        auto taken = std::make_shared<QPromise<void>>();
        taken->start();
        const QFuture<void> closed = taken->future();
        // Withdrawal finishes the future awaited below; until then the question counts as open.
        withdrawal.onWithdraw([taken] { taken->finish(); });
        ++openQuestions;
        co_await closed;
        --openQuestions;
        log << QStringLiteral("withdrawn:") + title;
        co_return withdrawn;
    }
    // Also runs for the default -1, but not for a question that stayed open until its withdrawal.
    if (onChoose)
        onChoose(answer);
    co_return answer;
}

QCoro::Task<> RecordingUiBridge::input(QString title, QString, QString text, QString, InputHandler onConfirm)
{
    log << QStringLiteral("input:%1|%2").arg(title, text);
    // With answers a and b and a handler that refuses a and accepts b, both are logged and the
    // loop ends; further answers stay for the next input().
    while (!inputAnswers.isEmpty()) {
        const QString answer = inputAnswers.takeFirst();
        log << QStringLiteral("inputConfirm:") + answer;
        if (co_await onConfirm(answer))
            break;
    }
}

UiRecorder::UiRecorder()
{
    auto bridge = std::make_unique<RecordingUiBridge>();
    m_bridge = bridge.get();
    m_previous = UiBridge::install(std::move(bridge));
}

UiRecorder::~UiRecorder()
{
    // The recording bridge is displaced here, so references taken from bridge() or log() must not
    // be used afterwards.
    UiBridge::install(std::move(m_previous));
}
