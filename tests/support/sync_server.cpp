/*
 * Acts as the server end of the sync exchange, with rows and tombstones kept in memory per
 * account. A request carries changed rows under "data" and the id and update time of the rows the
 * client holds under "syncs". For each table the changes are applied first, then the stored rows
 * are compared with the held ones to find what the client still needs. Rows are stored with an
 * empty mark, and a mark is set only on the copy that is sent back.
 */
#include "support/sync_server.h"

#include <utility>

#include <QJsonArray>

namespace {

QJsonObject withMark(QJsonObject row, const char *mark)
{
    row.insert(QStringLiteral("sync"), QString::fromLatin1(mark));
    return row;
}

qint64 updateTimeOf(const QJsonObject &row)
{
    return row.value(QStringLiteral("updateTime")).toInteger();
}

} // namespace

SyncServer::SyncServer(AppServer &app)
    : m_app(app)
{
    // The route captures this object, so it must stay alive as long as requests can reach the
    // server.
    m_app.http().route(AppServer::path(QStringLiteral("sync/all/v2")),
        [this](const TestRequest &request) { return exchange(request); });
}

QString SyncServer::syncsKey(const QString &table)
{
    // "groups" -> "groupSyncs"
    return table.left(table.size() - 1) + QStringLiteral("Syncs");
}

QJsonObject SyncServer::row(qint64 userId, const QString &table, const QString &id) const
{
    // value() returns defaults at each level, so asking for an unknown account, table or id adds
    // nothing to the maps.
    return m_accounts.value(userId).value(table).value(id).row;
}

bool SyncServer::isDeleted(qint64 userId, const QString &table, const QString &id) const
{
    return m_accounts.value(userId).value(table).value(id).deleted;
}

QList<QJsonObject> SyncServer::liveRows(qint64 userId, const QString &table) const
{
    QList<QJsonObject> rows;
    for (const Entry &entry : m_accounts.value(userId).value(table)) {
        if (!entry.deleted)
            rows << entry.row;
    }
    return rows;
}

TestReply SyncServer::exchange(const TestRequest &request)
{
    const QJsonObject user = m_app.userOf(request);
    if (user.isEmpty())
        return TestReply::answer(401, QStringLiteral("请先登录"));
    const QJsonObject body = request.json();
    bodies << body;
    const QJsonObject data = body.value(QStringLiteral("data")).toObject();
    const QJsonObject syncs = body.value(QStringLiteral("syncs")).toObject();
    // Creates the account on its first exchange; the reference lets the changes below go straight
    // into m_accounts.
    Account &account = m_accounts[user.value(QStringLiteral("id")).toInteger()];

    QJsonObject answer;
    for (const char *name : tables) {
        const QString table = QString::fromLatin1(name);
        // Both lists must be present for each table, even when they are empty.
        if (!data.value(table).isArray() || !syncs.value(syncsKey(table)).isArray())
            return TestReply::answer(400, QStringLiteral("同步数据格式错误"));
        Table &rows = account[table];
        QJsonArray out;
        QSet<QString> answered;

        for (const QJsonValue &value : data.value(table).toArray()) {
            const QJsonObject sent = value.toObject();
            const QString id = sent.value(QStringLiteral("id")).toString();
            const QString mark = sent.value(QStringLiteral("sync")).toString();
            // Noted even when the row is accepted without a reply, so that the comparison below
            // leaves it alone.
            answered << id;
            auto stored = rows.find(id);
            if (mark == QLatin1String("del")) {
                // Keep the last full row, so the tombstone can still be described.
                QJsonObject last = stored != rows.end() ? stored->row : sent;
                last.insert(QStringLiteral("updateTime"), sent.value(QStringLiteral("updateTime")));
                rows.insert(id, Entry{withMark(last, ""), true});
                out << withMark(last, "del");
            } else if (stored != rows.end() && stored->deleted) {
                out << withMark(stored->row, "del");
            } else if (stored != rows.end() && updateTimeOf(stored->row) > updateTimeOf(sent)) {
                out << withMark(stored->row, "update");
            } else {
                rows.insert(id, Entry{withMark(sent, ""), false});
            }
        }

        // What the client says it holds, as id to update time.
        QHash<QString, qint64> held;
        for (const QJsonValue &value : syncs.value(syncsKey(table)).toArray()) {
            const QJsonObject state = value.toObject();
            held.insert(state.value(QStringLiteral("id")).toString(), updateTimeOf(state));
        }
        for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
            // The client's list may still carry the old time of a row it has just sent; comparing
            // that would send the row straight back.
            if (answered.contains(it.key()))
                continue;
            const auto client = held.constFind(it.key());
            if (it->deleted) {
                if (client != held.cend())
                    out << withMark(it->row, "del");
            } else if (client == held.cend()) {
                out << withMark(it->row, "add");
            } else if (*client != updateTimeOf(it->row)) {
                out << withMark(it->row, "update");
            }
        }
        answer.insert(table, out);
    }
    TestReply reply = TestReply::answer(0, QStringLiteral("成功"), answer);
    reply.delayMs = answerDelayMs;
    if (spoilNextAnswer)
        return std::exchange(spoilNextAnswer, {})(std::move(reply));
    return reply;
}
