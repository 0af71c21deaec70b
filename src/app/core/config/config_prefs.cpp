/*
 * Keeps key-value texts in one hash shared by the whole process.
 */
#include "core/config/config_prefs.h"

#include <QHash>

namespace {

QHash<QString, QString> &store()
{
    static QHash<QString, QString> s_store;
    return s_store;
}

} // namespace

QString ConfigPrefs::text(const QString &key, const QString &fallback)
{
    // The fallback covers a missing key only; a stored empty text is returned empty.
    return store().value(key, fallback);
}

void ConfigPrefs::setText(const QString &key, const QString &value)
{
    store().insert(key, value);
}

void ConfigPrefs::remove(const QString &key)
{
    store().remove(key);
}
