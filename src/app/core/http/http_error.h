#pragma once

#include <stdexcept>

#include <QByteArray>
#include <QString>

// A transfer that failed in the HTTP client itself: no connection, a time-out, an error status, a refused
// redirect. The upload lets it reach its caller; the other transfers turn it into a Result.
class HttpError final : public std::runtime_error
{
public:
    enum class Kind
    {
        // The server could not be reached, or the connection was refused or lost.
        Socket,
        // Nothing moved for longer than the request allows.
        Timeout,
        // The server answered with a status outside 200 to 299.
        Status,
        // The answer is larger than the call takes.
        TooLarge,
        // Anything else (a broken answer, a refused redirect, a cancelled request): no text for the user.
        Other,
    };

    HttpError(Kind kind, QString message, QString detail);

    Kind kind() const { return m_kind; }
    // The client's own text for the user; empty when it has none.
    const QString &message() const { return m_message; }
    // What went wrong in the client's words, for the diagnostic log. Never holds a body or a header.
    const QString &detail() const { return m_detail; }
    // What the user is shown: "无法连接到服务器" for a socket failure, "数据返回错误" for an oversized answer,
    // otherwise the client's text, or "网络请求错误" when there is none.
    QString userMessage() const;

private:
    Kind m_kind;
    QString m_message;
    QString m_detail;
};
