#pragma once

#include <functional>
#include <stdexcept>

#include <QObject>
#include <QString>
#include <QVariant>

#include <qcoro/qcorotask.h>

// One call on a method channel: the method's name and its arguments.
struct MethodCall
{
    QString method;
    QVariant arguments;
};

// What a channel handler answers: a value, an error, or that it does not know the method.
class MethodAnswer final
{
public:
    enum class Kind
    {
        Success,
        Error,
        NotImplemented
    };

    static MethodAnswer success(QVariant value);
    static MethodAnswer error(QString code, QString message);
    static MethodAnswer notImplemented();

    Kind kind() const { return m_kind; }
    const QVariant &value() const { return m_value; }
    const QString &code() const { return m_code; }
    const QString &message() const { return m_message; }

private:
    MethodAnswer() = default;

    Kind m_kind = Kind::NotImplemented;
    QVariant m_value;
    QString m_code;
    QString m_message;
};

// A failed channel call, delivered at the co_await of MethodChannel::invokeMethod.
class MethodChannelError : public std::runtime_error
{
public:
    enum class Kind
    {
        // Nobody handles the channel.
        MissingHandler,
        // The handler does not know the method.
        NotImplemented,
        // The handler answered with an error.
        Failed,
        // The answer is not of the kind the caller expects.
        BadAnswer
    };

    MethodChannelError(Kind kind, const QString &message);

    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

// A named in-process channel between the host program and the application. The host installs one handler per
// channel name; the application invokes methods on it. GUI thread only.
class MethodChannel final
{
public:
    using Handler = std::function<MethodAnswer(const MethodCall &)>;

    explicit MethodChannel(QString name);

    const QString &name() const { return m_name; }
    bool hasHandler() const;

    // Installs the handler of this channel's name, replacing an earlier one. It stops answering when the
    // context object is destroyed.
    void setMethodCallHandler(QObject *context, Handler handler) const;
    void clearMethodCallHandler() const;

    // Calls the handler and returns its value. Throws MethodChannelError when no handler is installed, the
    // method is not implemented or the handler answers with an error.
    QCoro::Task<QVariant> invokeMethod(QString method, QVariant arguments = QVariant()) const;

private:
    static QCoro::Task<QVariant> invoke(QString channel, QString method, QVariant arguments);

    QString m_name;
};
