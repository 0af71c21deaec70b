#pragma once

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

// The preference store: one flat, typed key-value file in the application-support folder, read once into memory
// and rewritten atomically after each change. Keys are stored exactly as given (they may contain ids).
// GUI thread only.
//
// Reads never fail: a missing key, a value of another kind under the key or a store that is not open gives the
// default. A change is kept in memory at once, where every read finds it. When the file cannot be written (a
// folder in its place, a full disk) the writer is told once, and the store is written again by itself (after
// 1 s, then less often, up to every 30 s) and with the next change, until it works. Only a store that is not
// open, or a value that cannot be stored, throws SpError at the co_await.
class SpUtils final
{
public:
    // Opens the store at the given file, or at "preferences.json" in the application-support folder. A file that
    // cannot be read as a store is renamed aside (".damaged-<time>") and the store starts empty; nothing is
    // written until something changes. Calling it again reopens the store from the (new) file.
    static void init(const QString &filePath = QString());
    // What the writer is to be told about the last init(): that the file was set aside and every setting is back
    // at its default; "" when nothing was. Taking it clears it.
    static QString takeStartNotice();
    // Whether changes in memory still wait to be written.
    static bool hasUnsavedChanges();
    static bool isOpen();
    static QString filePath();
    static QString defaultFilePath();

    static qint64 getInt(const QString &key, qint64 defValue);
    static double getDouble(const QString &key, double defValue);
    static bool getBool(const QString &key, bool defValue);
    static QString getString(const QString &key, const QString &defValue);

    // Each completes when the value is in the store: on disk, or kept in memory until it can be written.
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
