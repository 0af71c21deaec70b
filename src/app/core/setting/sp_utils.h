#pragma once

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

// The preference store: one flat, typed key-value file in the application-support folder, read once into memory
// and rewritten atomically after each change. Keys are stored exactly as given (they may contain ids).
// GUI thread only.
//
// Reads never fail: a missing key, a value of another kind under the key or a store that is not open gives the
// default. A write that fails leaves the store as it was and throws SpError at the co_await.
class SpUtils final
{
public:
    // Opens the store at the given file, or at "preferences.json" in the application-support folder. A file that
    // cannot be read as a store is renamed aside (".damaged-<time>") and the store starts empty; nothing is
    // written until something changes. Calling it again reopens the store from the (new) file.
    static void init(const QString &filePath = QString());
    static bool isOpen();
    static QString filePath();
    static QString defaultFilePath();

    static qint64 getInt(const QString &key, qint64 defValue);
    static double getDouble(const QString &key, double defValue);
    static bool getBool(const QString &key, bool defValue);
    static QString getString(const QString &key, const QString &defValue);

    // Each completes when the value is on disk.
    static QCoro::Task<> putInt(QString key, qint64 value);
    static QCoro::Task<> putDouble(QString key, double value);
    static QCoro::Task<> putBool(QString key, bool value);
    static QCoro::Task<> putString(QString key, QString value);
    // Removing a missing key does nothing.
    static QCoro::Task<> remove(QString key);
    // Removes every key that starts with one of the prefixes, in one write.
    static QCoro::Task<> removeStartingWith(QStringList prefixes);

private:
    SpUtils() = delete;
};
