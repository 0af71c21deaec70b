/*
 * Routes named calls to handlers kept in one process-wide table. A MethodChannel holds only its
 * name, so two objects with the same name share one handler, which has to be installed before a
 * call is made. invoke() looks the handler up, runs it synchronously and turns its MethodAnswer
 * into a returned value or a MethodChannelError.
 */
#include "platform/method_channel.h"

#include <QHash>
#include <QPointer>

namespace {

struct Installed
{
    // Not owned. It turns null when the object is destroyed, and the entry then counts as absent
    // though it stays in the table.
    QPointer<QObject> context;
    MethodChannel::Handler handler;
};

QHash<QString, Installed> &handlers()
{
    // Built on first use, so a channel can be used during static initialization.
    static QHash<QString, Installed> s_handlers;
    return s_handlers;
}

// The pointer leads into the table and holds only until the next insert or remove.
const Installed *installedFor(const QString &channel)
{
    const auto it = handlers().constFind(channel);
    if (it == handlers().constEnd() || !it->context || !it->handler)
        return nullptr;
    return &it.value();
}

} // namespace

MethodAnswer MethodAnswer::success(QVariant value)
{
    MethodAnswer answer;
    answer.m_kind = Kind::Success;
    answer.m_value = std::move(value);
    return answer;
}

MethodAnswer MethodAnswer::error(QString code, QString message)
{
    MethodAnswer answer;
    answer.m_kind = Kind::Error;
    answer.m_code = std::move(code);
    answer.m_message = std::move(message);
    return answer;
}

MethodAnswer MethodAnswer::notImplemented()
{
    // A default-constructed answer already has the kind NotImplemented.
    return MethodAnswer();
}

MethodChannelError::MethodChannelError(Kind kind, const QString &message)
    : std::runtime_error(message.toStdString())
    , m_kind(kind)
{ }

MethodChannel::MethodChannel(QString name)
    : m_name(std::move(name))
{ }

bool MethodChannel::hasHandler() const
{
    return installedFor(m_name) != nullptr;
}

void MethodChannel::setMethodCallHandler(QObject *context, Handler handler) const
{
    Q_ASSERT(context);
    handlers().insert(m_name, Installed{context, std::move(handler)});
}

void MethodChannel::clearMethodCallHandler() const
{
    handlers().remove(m_name);
}

QCoro::Task<QVariant> MethodChannel::invokeMethod(QString method, QVariant arguments) const
{
    // The name is passed by value, so the running task does not depend on this channel object
    // staying alive.
    return invoke(m_name, std::move(method), std::move(arguments));
}

QCoro::Task<QVariant> MethodChannel::invoke(QString channel, QString method, QVariant arguments)
{
    const Installed *installed = installedFor(channel);
    if (!installed) {
        throw MethodChannelError(MethodChannelError::Kind::MissingHandler,
            QStringLiteral("No handler for method %1 on channel %2").arg(method, channel));
    }
    // Copy the handler: it may replace itself while it runs.
    const MethodChannel::Handler handler = installed->handler;
    // The method name is copied because the error texts below need it; the arguments are moved. An
    // exception from the handler itself passes through to the awaiting caller unchanged.
    const MethodAnswer answer = handler(MethodCall{method, std::move(arguments)});
    switch (answer.kind()) {
    case MethodAnswer::Kind::Success:
        co_return answer.value();
    case MethodAnswer::Kind::Error:
        throw MethodChannelError(MethodChannelError::Kind::Failed,
            QStringLiteral("%1 on %2 failed: %3 %4").arg(method, channel, answer.code(), answer.message()));
    case MethodAnswer::Kind::NotImplemented:
        break;
    }
    throw MethodChannelError(MethodChannelError::Kind::NotImplemented,
        QStringLiteral("Method %1 is not implemented on channel %2").arg(method, channel));
}
