#pragma once

#include <stdexcept>

#include <QString>

// A failed database operation. It travels to whoever awaits the operation; the message is for the log,
// userMessage() for the writer.
class DbError : public std::runtime_error
{
public:
    explicit DbError(const QString &detail, QString userMessage = QString())
        : std::runtime_error(detail.toStdString())
        , m_userMessage(userMessage.isEmpty() ? QStringLiteral("数据库操作失败：") + detail : std::move(userMessage))
    { }

    QString userMessage() const { return m_userMessage; }

private:
    QString m_userMessage;
};
