#pragma once

#include <stdexcept>

#include <QString>

// A failed database operation. It travels to whoever awaits the operation; the message is for the log,
// userMessage() for the writer.
class DbError : public std::runtime_error
{
public:
    // sqliteCode: SQLite's result code when SQLite gave one, 0 otherwise.
    explicit DbError(const QString &detail, QString userMessage = QString(), int sqliteCode = 0)
        : std::runtime_error(detail.toStdString())
        , m_userMessage(userMessage.isEmpty() ? QStringLiteral("数据库操作失败：") + detail : std::move(userMessage))
        , m_sqliteCode(sqliteCode)
    { }

    QString userMessage() const { return m_userMessage; }
    int sqliteCode() const { return m_sqliteCode; }

private:
    QString m_userMessage;
    int m_sqliteCode;
};
