#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <type_traits>
#include <utility>

#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include "core/setting/sp_utils.h"
#include "core/utils/observable.h"

namespace SettingDetail {

template <typename T> struct Store;

template <> struct Store<qint64>
{
    static qint64 get(const QString &key, qint64 def) { return SpUtils::getInt(key, def); }
    static QCoro::Task<> put(QString key, qint64 value) { return SpUtils::putInt(std::move(key), value); }
};

template <> struct Store<double>
{
    static double get(const QString &key, double def) { return SpUtils::getDouble(key, def); }
    static QCoro::Task<> put(QString key, double value) { return SpUtils::putDouble(std::move(key), value); }
};

template <> struct Store<bool>
{
    static bool get(const QString &key, bool def) { return SpUtils::getBool(key, def); }
    static QCoro::Task<> put(QString key, bool value) { return SpUtils::putBool(std::move(key), value); }
};

template <> struct Store<QString>
{
    static QString get(const QString &key, const QString &def) { return SpUtils::getString(key, def); }
    static QCoro::Task<> put(QString key, QString value)
    {
        return SpUtils::putString(std::move(key), std::move(value));
    }
};

// Writes first and only then shows the new value, so a failed write leaves the old one. The observable is held
// by QPointer: the setting may be gone by the time the write completes.
template <typename Stored, typename T>
QCoro::Task<> storeThenSet(QString key, Stored stored, QPointer<Observable<T>> target, T value)
{
    co_await Store<Stored>::put(std::move(key), std::move(stored));
    if (target)
        target->set(std::move(value));
}

} // namespace SettingDetail

// A setting of one primitive kind bound to one preference key with a default. The value is read from the store
// once, when the setting is made; from then on getValue() is a memory read.
template <typename T> class ValueSetting final
{
    Q_DISABLE_COPY_MOVE(ValueSetting)

public:
    ValueSetting(QString key, T defValue)
        : m_key(std::move(key))
        , m_defValue(std::move(defValue))
        , m_value(SettingDetail::Store<T>::get(m_key, m_defValue))
    { }
    // A number that its control offers only within [minimum, maximum]: whatever the store holds (a hand-edited
    // file, an older version) is read into that range, and a value that is not a number reads as the default.
    ValueSetting(QString key, T defValue, T minimum, T maximum) requires std::is_arithmetic_v<T>
        : m_key(std::move(key)),
          m_defValue(std::move(defValue)),
          m_range(std::pair<T, T>(minimum, maximum)),
          m_value(bounded(SettingDetail::Store<T>::get(m_key, m_defValue)))
    { }

    const QString &key() const { return m_key; }
    const T &defValue() const { return m_defValue; }
    const T &getValue() const { return m_value.value(); }
    // Views subscribe to its changed() signal.
    const Observable<T> &observable() const { return m_value; }

    // Completes once the value is in the store and shown (a file that cannot be written keeps it in memory, see
    // SpUtils); when the store refuses it (not open) throws SpError and keeps the old value.
    QCoro::Task<> setValue(T value)
    {
        value = bounded(std::move(value));
        return SettingDetail::storeThenSet<T, T>(m_key, value, QPointer<Observable<T>>(&m_value), value);
    }

    // Reads the store again (after it was reopened).
    void reload() { m_value.set(bounded(SettingDetail::Store<T>::get(m_key, m_defValue))); }

private:
    T bounded(T value) const
    {
        if constexpr (std::is_arithmetic_v<T>) {
            if (m_range) {
                if constexpr (std::is_floating_point_v<T>) {
                    if (std::isnan(value))
                        return m_defValue;
                }
                return std::clamp(value, m_range->first, m_range->second);
            }
        }
        return value;
    }

    QString m_key;
    T m_defValue;
    std::optional<std::pair<T, T>> m_range;
    Observable<T> m_value;
};

using IntSetting = ValueSetting<qint64>;
using DoubleSetting = ValueSetting<double>;
using BoolSetting = ValueSetting<bool>;
using StringSetting = ValueSetting<QString>;
