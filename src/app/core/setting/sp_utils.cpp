#include "core/setting/sp_utils.h"

#include <algorithm>

#include <cmath>
#include <exception>
#include <map>
#include <optional>
#include <utility>
#include <variant>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>

#include "core/setting/sp_error.h"
#include "core/ui/ui_bridge.h"
#include "core/utils/file_error_utils.h"
#include "core/utils/file_utils.h"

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
    // The entries hold changes the file lacks: its last write failed, and it is tried again.
    bool unsaved = false;
    // The writer has been told that settings cannot be saved, since they last could.
    bool told = false;
    int retryMs = 0;
    QString startNotice;
};

constexpr int firstRetryMs = 1000;
constexpr int lastRetryMs = 30000;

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

// Renames the file aside and returns its new name, or "" when it could not be renamed.
QString setAside(const QString &path, const QString &why)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    QString target = path + QStringLiteral(".damaged-") + stamp;
    for (int i = 1; QFileInfo::exists(target); ++i)
        target = path + QStringLiteral(".damaged-") + stamp + QLatin1Char('-') + QString::number(i);
    if (QFile::rename(path, target)) {
        qCWarning(lcSp).noquote() << "preference file" << path << why << "- set aside as" << target;
        return QFileInfo(target).fileName();
    }
    qCWarning(lcSp).noquote() << "preference file" << path << why << "- could not be set aside";
    return QString();
}

QString resetNotice(const QString &path, const QString &problem, const QString &asideName)
{
    const QString kept
        = asideName.isEmpty() ? QString() : QStringLiteral("原来的文件已改名为“%1”保留。").arg(asideName);
    return QStringLiteral("设置文件“%1”%2，所有设置已恢复为默认值。%3").arg(QFileInfo(path).fileName(), problem, kept);
}

// The entries of the file; when it cannot be read as a store it is set aside and notice says so.
std::map<QString, Entry> load(const QString &path, QString &notice)
{
    std::map<QString, Entry> entries;
    QFile file(path);
    if (!file.exists())
        return entries;
    if (!file.open(QIODevice::ReadOnly)) {
        const QString why = file.errorString();
        notice = resetNotice(path, QStringLiteral("无法读取（%1）").arg(FileErrorUtils::reason(why)),
            setAside(path, QStringLiteral("cannot be read: ") + why));
        return entries;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    file.close();
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        notice = resetNotice(path, QStringLiteral("已损坏"), setAside(path, QStringLiteral("is damaged")));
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

// Writes every entry to the file. The reason for the writer when it fails, "" when it worked.
QString writeFile()
{
    const Store &s = store();
    QJsonObject root;
    for (const auto &[key, entry] : s.entries)
        root.insert(key, encode(entry));
    const QByteArray bytes = QJsonDocument(root).toJson(QJsonDocument::Indented);

    const QString folder = QFileInfo(s.path).absolutePath();
    if (!QDir().mkpath(folder)) {
        qCWarning(lcSp).noquote() << "cannot make the folder of" << s.path;
        return QStringLiteral("无法创建它所在的文件夹");
    }
    const QString why = FileUtils::writeAtomically(s.path, bytes);
    if (why.isEmpty())
        return QString();
    qCWarning(lcSp).noquote() << "cannot write" << s.path << why;
    return FileErrorUtils::reason(why);
}

void scheduleRetry();

// Writes the store out. A failure keeps every change in memory, where reads find it, tells the writer once and
// tries again later; the next change tries again too.
void save()
{
    Store &s = store();
    const QString failure = writeFile();
    if (failure.isEmpty()) {
        if (s.unsaved)
            qCInfo(lcSp) << "preferences written again";
        s.unsaved = false;
        s.told = false;
        s.retryMs = 0;
        return;
    }
    s.unsaved = true;
    if (!s.told) {
        s.told = true;
        UiBridge::toastLong(QStringLiteral("设置无法保存（%1）。更改已暂时保留，能够写入后会自动保存").arg(failure));
    }
    scheduleRetry();
}

QTimer *retryTimer()
{
    static QPointer<QTimer> s_timer;
    if (!s_timer && QCoreApplication::instance()) {
        s_timer = new QTimer(QCoreApplication::instance());
        s_timer->setSingleShot(true);
        const auto retry = [] {
            if (store().open && store().unsaved)
                save();
        };
        QObject::connect(s_timer, &QTimer::timeout, s_timer, retry);
        // A last try as the program ends, in case the cause went away since the last one.
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, s_timer, retry);
    }
    return s_timer;
}

// Tries again after 1 s, then less and less often, up to every 30 s.
void scheduleRetry()
{
    Store &s = store();
    QTimer *timer = retryTimer();
    if (!timer || timer->isActive())
        return;
    s.retryMs = s.retryMs == 0 ? firstRetryMs : std::min(s.retryMs * 2, lastRetryMs);
    timer->start(s.retryMs);
}

// Changes one key (nullopt removes it) and writes the store out.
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
    save();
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
    s.startNotice.clear();
    s.entries = load(s.path, s.startNotice);
    s.open = true;
    s.unsaved = false;
    s.told = false;
    s.retryMs = 0;
    if (QTimer *timer = retryTimer())
        timer->stop();
}

QString SpUtils::takeStartNotice()
{
    return std::exchange(store().startNotice, QString());
}

bool SpUtils::hasUnsavedChanges()
{
    return store().unsaved;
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
    const auto matches = [&prefixes](const QString &key) {
        return std::any_of(
            prefixes.cbegin(), prefixes.cend(), [&key](const QString &prefix) { return key.startsWith(prefix); });
    };
    const qsizetype removed
        = qsizetype(std::erase_if(s.entries, [&](const auto &item) { return matches(item.first); }));
    if (removed == 0)
        return finished(nullptr);
    save();
    return finished(nullptr);
}
