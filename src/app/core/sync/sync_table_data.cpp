/*
 * Converts the sync message and the server's answer between JSON and typed rows. Reading is strict
 * about shape: a missing list or an element that is not an object throws RowFormatError, and the
 * partly filled result, a local object, is dropped with it. The table conversions run through
 * forEachSyncTable, so one generic lambda serves the six tables and picks its JSON key by row type
 * at compile time. SyncFrom joins the two halves, rows under "data" and row states under "syncs".
 */
#include "core/sync/sync_table_data.h"

#include <QJsonArray>

#include "core/utils/string_utils.h"

namespace {

template <typename Row> const char *dataKey()
{
    // Stat takes the last branch. The static_assert in rows() stops the build for other types, so
    // a new table needs its own key here and in syncsKey.
    if constexpr (std::is_same_v<Row, Group>)
        return "groups";
    else if constexpr (std::is_same_v<Row, Book>)
        return "books";
    else if constexpr (std::is_same_v<Row, Volume>)
        return "volumes";
    else if constexpr (std::is_same_v<Row, Article>)
        return "articles";
    else if constexpr (std::is_same_v<Row, Recycle>)
        return "recycles";
    else
        return "stats";
}

template <typename Row> const char *syncsKey()
{
    if constexpr (std::is_same_v<Row, Group>)
        return "groupSyncs";
    else if constexpr (std::is_same_v<Row, Book>)
        return "bookSyncs";
    else if constexpr (std::is_same_v<Row, Volume>)
        return "volumeSyncs";
    else if constexpr (std::is_same_v<Row, Article>)
        return "articleSyncs";
    else if constexpr (std::is_same_v<Row, Recycle>)
        return "recycleSyncs";
    else
        return "statSyncs";
}

QJsonArray requireList(const QJsonObject &map, const char *key)
{
    // value() gives Undefined for an absent key, so absent, null and non-list values all throw
    // here, while an empty list passes.
    const QJsonValue value = map.value(QLatin1String(key));
    if (!value.isArray())
        throw RowFormatError(std::string("sync message: list \"") + key + "\" missing");
    return value.toArray();
}

QJsonObject requireObject(const QJsonValue &value, const char *key)
{
    if (!value.isObject())
        throw RowFormatError(std::string("sync message: an element of \"") + key + "\" is not an object");
    return value.toObject();
}

// A row as the server sent it, with each text made of whole characters: a lone half of a surrogate pair (a
// "\\ud800" in the answer) would be stored as another character.
template <typename Row> Row wellFormed(Row row)
{
    // Each column holds a pointer to a member of some type; get_if picks the QString ones, and
    // row.**text first dereferences that result, then applies the member pointer to the row.
    // Columns of other types stay as they are.
    for (const auto &column : Row::columns()) {
        if (auto text = std::get_if<QString Row::*>(&column.member))
            row.**text = StringUtils::wellFormed(row.**text);
    }
    return row;
}

} // namespace

SyncTableData SyncTableData::fromJson(const QJsonObject &map)
{
    SyncTableData data;
    forEachSyncTable([&]<typename Row>(std::type_identity<Row>) {
        const QJsonArray list = requireList(map, dataKey<Row>());
        QList<Row> &rows = data.rows<Row>();
        rows.reserve(list.size());
        // Keeps the list's order, since the answer is later applied row by row in that order.
        for (const QJsonValue &element : list)
            rows << wellFormed(RowCodec::fromMap<Row>(requireObject(element, dataKey<Row>()).toVariantMap()));
    });
    return data;
}

QJsonObject SyncTableData::toJson() const
{
    QJsonObject map;
    // A table without rows still writes an empty list, because fromJson refuses a message that
    // lacks one of the six.
    forEachSyncTable([&]<typename Row>(std::type_identity<Row>) {
        QJsonArray list;
        for (const Row &row : rows<Row>())
            list.append(RowCodec::toJsonObject(row));
        map.insert(QLatin1String(dataKey<Row>()), list);
    });
    return map;
}

qsizetype SyncTableData::rowCount() const
{
    qsizetype count = 0;
    forEachSyncTable([&]<typename Row>(std::type_identity<Row>) { count += rows<Row>().size(); });
    return count;
}

Syncs Syncs::fromJson(const QJsonObject &map)
{
    Syncs syncs;
    forEachSyncTable([&]<typename Row>(std::type_identity<Row>) {
        for (const QJsonValue &element : requireList(map, syncsKey<Row>()))
            syncs.of<Row>() << Sync::fromJson(requireObject(element, syncsKey<Row>()));
    });
    return syncs;
}

QJsonObject Syncs::toJson() const
{
    QJsonObject map;
    forEachSyncTable([&]<typename Row>(std::type_identity<Row>) {
        QJsonArray list;
        for (const Sync &sync : of<Row>())
            list.append(sync.toJson());
        map.insert(QLatin1String(syncsKey<Row>()), list);
    });
    return map;
}

SyncFrom SyncFrom::fromJson(const QJsonObject &map)
{
    const QJsonValue data = map.value(QLatin1String("data"));
    const QJsonValue syncs = map.value(QLatin1String("syncs"));
    // An absent key fails this test too, before either half is parsed.
    if (!data.isObject() || !syncs.isObject())
        throw RowFormatError("sync message: \"data\" and \"syncs\" must be objects");
    return SyncFrom{SyncTableData::fromJson(data.toObject()), Syncs::fromJson(syncs.toObject())};
}

QJsonObject SyncFrom::toJson() const
{
    return QJsonObject{{QStringLiteral("data"), data.toJson()}, {QStringLiteral("syncs"), syncs.toJson()}};
}
