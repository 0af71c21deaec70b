#include "core/database/db_error.h"

DbError::DbError(const QString &detail, QString userMessage, int sqliteCode)
    : std::runtime_error(detail.toStdString())
    , m_userMessage(userMessage.isEmpty() ? plainReason(sqliteCode) : std::move(userMessage))
    , m_sqliteCode(sqliteCode)
{ }

DbError::Cause DbError::causeOf(int sqliteCode)
{
    // The primary code is the low byte; extended codes (SQLITE_IOERR_WRITE, SQLITE_READONLY_DBMOVED, ...) share it.
    switch (sqliteCode & 0xff) {
    case 13: // SQLITE_FULL
        return Cause::Full;
    case 3:  // SQLITE_PERM
    case 8:  // SQLITE_READONLY
    case 10: // SQLITE_IOERR
    case 14: // SQLITE_CANTOPEN
    case 23: // SQLITE_AUTH
        return Cause::ReadOnly;
    case 5: // SQLITE_BUSY
    case 6: // SQLITE_LOCKED
        return Cause::Busy;
    case 11: // SQLITE_CORRUPT
    case 26: // SQLITE_NOTADB
        return Cause::Corrupt;
    default:
        return Cause::Other;
    }
}

QString DbError::plainReason(int sqliteCode)
{
    switch (causeOf(sqliteCode)) {
    case Cause::Full:
        return QStringLiteral("磁盘空间不足");
    case Cause::ReadOnly:
        return QStringLiteral("文件无法写入，请确认数据文件和它所在的文件夹允许写入");
    case Cause::Busy:
        return QStringLiteral("数据库正被其他程序占用，请稍后再试");
    case Cause::Corrupt:
        return QStringLiteral("数据库文件已损坏");
    case Cause::Other:
        break;
    }
    return QStringLiteral("数据库操作失败");
}
