#include "core/setting/sp_utils.h"

#include <algorithm>

#include <cmath>
#include <exception>
#include <map>
#include <optional>
#include <variant>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStandardPaths>

#include "core/setting/sp_error.h"

namespace {

Q_LOGGING_CATEGORY(lcSp, "plumeo.preferences")

// The kind tags in the file. QSettings' INI form would lose them, so a text could not be told from a number.
constexpr auto kType = u"t";
constexpr auto kValue = u"v";

// An entry whose shape we do not know (written by a newer version, say) is kept as it is and reads as the default.
using Entry = std::variant<qint64, double, bool, QString, QJsonValue>;

struct Store
{
    bool open = false;
    QString path;
    std::map<QString, Entry> entries;
};

Store &store()
{
    static Store s_store;
    return s_store;
}

std::optional<Entry> decode(const QJsonValue &raw)
{
    if (!raw.isObject())
        return std::nullopt;
    const QJsonObject o = raw.toObject();
    const QString type = o.value(kType).toString();
    const QJsonValue v = o.value(kValue);
    if (type == u"int" && v.isString()) {
        bool ok = false;
        const qint64 n = v.toString().toLongLong(&ok);
        if (ok)
            return Entry(n);
    } else if (type == u"double" && v.isDouble()) {
        return Entry(v.toDouble());
    } else if (type == u"bool" && v.isBool()) {
        return Entry(v.toBool());
    } else if (type == u"string" && v.isString()) {
        return Entry(v.toString());
    }
    return std::nullopt;
}

QJsonValue encode(const Entry &entry)
{
    QJsonObject o;
    if (const auto *n = std::get_if<qint64>(&entry)) {
        // As text: a JSON number is a double and would round integers beyond 2^53.
        o.insert(kType, QStringLiteral("int"));
        o.insert(kValue, QString::number(*n));
    } else if (const auto *d = std::get_if<double>(&entry)) {
        o.insert(kType, QStringLiteral("double"));
        o.insert(kValue, *d);
    } else if (const auto *b = std::get_if<bool>(&entry)) {
        o.insert(kType, QStringLiteral("bool"));
        o.insert(kValue, *b);
    } else if (const auto *s = std::get_if<QString>(&entry)) {
        o.insert(kType, QStringLiteral("string"));
        o.insert(kValue, *s);
    } else {
        return std::get<QJsonValue>(entry);
    }
    return o;
}

bool sameEntry(const Entry &a, const Entry &b)
{
    return a.index() == b.index() && a == b;
}

void setAside(const QString &path, const QString &why)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    QString target = path + QStringLiteral(".damaged-") + stamp;
    for (int i = 1; QFileInfo::exists(target); ++i)
        target = path + QStringLiteral(".damaged-") + stamp + QLatin1Char('-') + QString::number(i);
    if (QFile::rename(path, target))
        qCWarning(lcSp).noquote() << "preference file" << path << why << "- set aside as" << target;
    else
        qCWarning(lcSp).noquote() << "preference file" << path << why << "- could not be set aside";
}

std::map<QString, Entry> load(const QString &path)
{
    std::map<QString, Entry> entries;
    QFile file(path);
    if (!file.exists())
        return entries;
    if (!file.open(QIODevice::ReadOnly)) {
        setAside(path, QStringLiteral("cannot be read: ") + file.errorString());
        return entries;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    file.close();
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        setAside(path, QStringLiteral("is damaged"));
        return entries;
    }
    const QJsonObject root = doc.object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (auto entry = decode(it.value()))
            entries.emplace(it.key(), std::move(*entry));
        else
            entries.emplace(it.key(), Entry(it.value()));
    }
    return entries;
}

void save()
{
    const Store &s = store();
    QJsonObject root;
    for (const auto &[key, entry] : s.entries)
        root.insert(key, encode(entry));
    const QByteArray bytes = QJsonDocument(root).toJson(QJsonDocument::Indented);

    QDir().mkpath(QFileInfo(s.path).absolutePath());
    QSaveFile file(s.path);
    if (!file.open(QIODevice::WriteOnly))
        throw SpError(QStringLiteral("无法写入 %1（%2）").arg(s.path, file.errorString()));
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw SpError(QStringLiteral("无法写入 %1（%2）").arg(s.path, file.errorString()));
}

// Changes one key (nullopt removes it) and rewrites the file; on failure the key is put back as it was.
void write(const QString &key, std::optional<Entry> entry)
{
    Store &s = store();
    if (!s.open)
        throw SpError(QStringLiteral("设置尚未打开"));
    std::optional<Entry> old;
    if (const auto it = s.entries.find(key); it != s.entries.end())
        old = it->second;
    if (!old && !entry)
        return;
    if (old && entry && sameEntry(*old, *entry))
        return;
    if (entry)
        s.entries.insert_or_assign(key, std::move(*entry));
    else
        s.entries.erase(key);
    try {
        save();
    } catch (...) {
        if (old)
            s.entries.insert_or_assign(key, std::move(*old));
        else
            s.entries.erase(key);
        throw;
    }
}

QCoro::Task<> finished(std::exception_ptr error)
{
    if (error)
        std::rethrow_exception(error);
    co_return;
}

QCoro::Task<> writeTask(const QString &key, std::optional<Entry> entry)
{
    try {
        write(key, std::move(entry));
    } catch (...) {
        return finished(std::current_exception());
    }
    return finished(nullptr);
}

template <typename T> T read(const QString &key, T defValue)
{
    const Store &s = store();
    if (!s.open)
        return defValue;
    const auto it = s.entries.find(key);
    if (it == s.entries.end())
        return defValue;
    if (const auto *v = std::get_if<T>(&it->second))
        return *v;
    return defValue;
}

} // namespace

void SpUtils::init(const QString &filePath)
{
    Store &s = store();
    s.path = filePath.isEmpty() ? defaultFilePath() : filePath;
    s.entries = load(s.path);
    s.open = true;
}

bool SpUtils::isOpen()
{
    return store().open;
}

QString SpUtils::filePath()
{
    return store().path;
}

QString SpUtils::defaultFilePath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("preferences.json"));
}

qint64 SpUtils::getInt(const QString &key, qint64 defValue)
{
    return read<qint64>(key, defValue);
}

double SpUtils::getDouble(const QString &key, double defValue)
{
    return read<double>(key, defValue);
}

bool SpUtils::getBool(const QString &key, bool defValue)
{
    return read<bool>(key, defValue);
}

QString SpUtils::getString(const QString &key, const QString &defValue)
{
    return read<QString>(key, defValue);
}

QCoro::Task<> SpUtils::putInt(QString key, qint64 value)
{
    return writeTask(key, Entry(value));
}

QCoro::Task<> SpUtils::putDouble(QString key, double value)
{
    if (!std::isfinite(value))
        return finished(std::make_exception_ptr(SpError(QStringLiteral("无效的数值"))));
    return writeTask(key, Entry(value));
}

QCoro::Task<> SpUtils::putBool(QString key, bool value)
{
    return writeTask(key, Entry(value));
}

QCoro::Task<> SpUtils::putString(QString key, QString value)
{
    return writeTask(key, Entry(std::move(value)));
}

QCoro::Task<> SpUtils::remove(QString key)
{
    return writeTask(key, std::nullopt);
}

QCoro::Task<> SpUtils::removeStartingWith(QStringList prefixes)
{
    Store &s = store();
    if (!s.open)
        return finished(std::make_exception_ptr(SpError(QStringLiteral("设置尚未打开"))));
    const std::map<QString, Entry> before = s.entries;
    const auto matches = [&prefixes](const QString &key) {
        return std::any_of(
            prefixes.cbegin(), prefixes.cend(), [&key](const QString &prefix) { return key.startsWith(prefix); });
    };
    const qsizetype removed
        = qsizetype(std::erase_if(s.entries, [&](const auto &item) { return matches(item.first); }));
    if (removed == 0)
        return finished(nullptr);
    try {
        save();
    } catch (...) {
        s.entries = before;
        return finished(std::current_exception());
    }
    return finished(nullptr);
}
