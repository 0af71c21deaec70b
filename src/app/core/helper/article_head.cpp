#include "core/helper/article_head.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include "core/database/sql_utils.h"
#include "core/helper/history_helper.h"

namespace {

// Every column of Article but the text, and where each stands in the answer (-1 for the text).
struct HeadColumns
{
    QString names;
    QList<int> positions;
};

const HeadColumns &headColumns()
{
    static const HeadColumns s_columns = [] {
        HeadColumns made;
        QStringList names;
        for (const auto &column : Article::columns()) {
            const auto *member = std::get_if<QString Article::*>(&column.member);
            if (member && *member == &Article::text) {
                made.positions << -1;
                continue;
            }
            made.positions << int(names.size());
            names << QStringLiteral("a.") + QString::fromLatin1(column.name);
        }
        made.names = names.join(QStringLiteral(", "));
        return made;
    }();
    return s_columns;
}

// The answer's last column says how the texts stand: bit 0 set when they differ, bit 1 when the stored text is
// kept as a snapshot, bit 2 when the article then holds a full history. The conditions are CASE branches, so
// the costly ones (a text compared with the newest snapshot's) are evaluated only when they decide something.
QString headSql(ArticleHead::Rule rule)
{
    const QString article = QStringLiteral("a");
    // A NULL text reads as "", so it is compared as "".
    const QString same = QStringLiteral("IFNULL(a.text, '') = CAST(? AS TEXT)");
    const QString keeps = HistoryHelper::keepsStoredTextSql(article);
    const QString full = HistoryHelper::holdsFullHistorySql(article);
    QString code;
    if (rule == ArticleHead::Rule::ForcedWhenChanged) {
        code = QStringLiteral("CASE WHEN %1 THEN 0 WHEN %2 THEN 3 + 4 * %3 ELSE 1 END").arg(same, keeps, full);
    } else {
        code = QStringLiteral("(CASE WHEN %1 THEN 0 ELSE 1 END) + (CASE WHEN a.sync IS 'del' OR %2 THEN 0 "
                              "WHEN %3 THEN 2 + 4 * %4 ELSE 0 END)")
                   .arg(same, HistoryHelper::hasYoungSnapshotSql(article), keeps, full);
    }
    return QStringLiteral("SELECT %1, %2 FROM tb_article a WHERE a.id = ?").arg(headColumns().names, code);
}

Article rowOf(const QSqlQuery &query)
{
    return RowCodec::fromValues<Article>([&](int at) { return query.value(at); }, headColumns().positions);
}

} // namespace

std::optional<ArticleHead> ArticleHead::findOn(
    QSqlDatabase &db, const QString &id, const QVariant &text, Rule rule, qint64 now)
{
    static const QString forcedSql = headSql(Rule::ForcedWhenChanged);
    static const QString timedSql = headSql(Rule::Timed);
    const bool forced = rule == Rule::ForcedWhenChanged;
    const QVariantList binds
        = forced ? QVariantList{text, id} : QVariantList{text, now - HistoryHelper::snapshotInterval, id};
    std::optional<ArticleHead> head;
    SqlUtils::selectEach(
        db, forced ? forcedSql : timedSql, binds, [](const QSqlRecord &) {},
        [&](const QSqlQuery &query) {
            const qint64 code = query.value(int(headColumns().positions.size()) - 1).toLongLong();
            head = ArticleHead{rowOf(query), (code & 1) == 0, (code & 2) != 0, (code & 4) != 0};
        });
    return head;
}

std::optional<Article> ArticleHead::findRowOn(QSqlDatabase &db, const QString &id)
{
    static const QString sql = QStringLiteral("SELECT %1 FROM tb_article a WHERE a.id = ?").arg(headColumns().names);
    std::optional<Article> row;
    SqlUtils::selectEach(
        db, sql, {id}, [](const QSqlRecord &) {}, [&](const QSqlQuery &query) { row = rowOf(query); });
    return row;
}
