/*
 * Builds the SQL conditions for reading daily statistics rows and for counting words, chapters and
 * books, leaving out rows marked "del" in each query; days are bound as values, and the running of
 * the statements is left to the inherited select methods.
 */
#include "core/database/stat/stat_dao.h"

QCoro::Task<std::optional<Stat>> StatDao::queryByDate(qint64 day) const
{
    return selectFirst(QStringLiteral(" WHERE date = ? AND ") + SqlUtils::live, {day});
}

QCoro::Task<std::optional<Stat>> StatDao::queryLast(qint64 day) const
{
    // Descending order puts the nearest date first: with rows at 10 and 20, asking for 15 gives
    // 10, and asking for 20 gives 20 itself.
    return selectFirst(
        QStringLiteral(" WHERE date <= ? AND ") + SqlUtils::live + QStringLiteral(" ORDER BY date DESC"), {day});
}

QCoro::Task<QList<Stat>> StatDao::queryList(qint64 fromDay, qint64 toDay) const
{
    return selectList(
        QStringLiteral(" WHERE date >= ? AND date <= ? AND ") + SqlUtils::live + QStringLiteral(" ORDER BY date ASC"),
        {fromDay, toDay});
}

QCoro::Task<qint64> StatDao::queryWordCount(bool onlyText) const
{
    // A column name cannot be bound as a value, so one of two fixed names goes into the text.
    const QString column = onlyText ? QStringLiteral("wordsNumText") : QStringLiteral("wordsNumAll");
    return selectInt(
        QStringLiteral("SELECT SUM(%1) FROM tb_article WHERE type = 'chapter' AND ").arg(column) + SqlUtils::live);
}

QCoro::Task<qint64> StatDao::queryChapterCount() const
{
    return selectInt(QStringLiteral("SELECT COUNT(0) FROM tb_article WHERE type = 'chapter' AND ") + SqlUtils::live);
}

QCoro::Task<qint64> StatDao::queryBookCount() const
{
    return selectInt(QStringLiteral("SELECT COUNT(0) FROM tb_book WHERE ") + SqlUtils::live);
}
