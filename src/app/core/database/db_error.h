#pragma once

#include <stdexcept>

#include <QString>

// A failed database operation. It travels to whoever awaits the operation; the message is for the log,
// userMessage() for the writer: always plain Chinese, never SQLite's text or our SQL.
class DbError : public std::runtime_error
{
public:
    // sqliteCode: SQLite's result code when SQLite gave one, 0 otherwise. Without a message of its own the writer
    // reads the plain reason for that code.
    explicit DbError(const QString &detail, QString userMessage = QString(), int sqliteCode = 0);

    QString userMessage() const { return m_userMessage; }
    int sqliteCode() const { return m_sqliteCode; }

    // What kind of trouble a result code is, for the writer and for whoever decides whether to try again.
    enum class Cause
    {
        Full,     // the disk (or the database's page limit) is full
        ReadOnly, // the file or its folder cannot be written
        Busy,     // another program holds the database
        Corrupt,  // the file is damaged or not a database
        Other,
    };
    static Cause causeOf(int sqliteCode);
    Cause cause() const { return causeOf(m_sqliteCode); }
    // The writer's reason for a failed write, e.g. "磁盘空间不足".
    static QString plainReason(int sqliteCode);

private:
    QString m_userMessage;
    int m_sqliteCode;
};
