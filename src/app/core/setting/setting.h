#pragma once

#include <functional>
#include <optional>

#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include "core/enums/enum_texts.h"
#include "core/setting/value_setting.h"

// A setting whose value is one member of an enumeration, stored as text. A stored text that names no member reads
// as the default member and stays stored as it was until the next setValue().
template <typename T> class Setting final
{
    Q_DISABLE_COPY_MOVE(Setting)

public:
    using ToText = std::function<QString(T)>;
    using Parse = std::function<std::optional<T>(const QString &)>;

    Setting(T defValue, QString key, ToText toText, Parse parse)
        : m_key(std::move(key))
        , m_defValue(defValue)
        , m_toText(std::move(toText))
        , m_parse(std::move(parse))
        , m_value(readStored())
    { }

    // Through the enumeration's own stored texts.
    Setting(T defValue, QString key)
        : Setting(defValue, std::move(key), &EnumUtils::toText<T>, &EnumUtils::parse<T>)
    { }

    const QString &key() const { return m_key; }
    T defValue() const { return m_defValue; }
    T getValue() const { return m_value.value(); }
    const Observable<T> &observable() const { return m_value; }
    QString toText(T member) const { return m_toText(member); }

    QCoro::Task<> setValue(T value)
    {
        return SettingDetail::storeThenSet<QString, T>(
            m_key, m_toText(value), QPointer<Observable<T>>(&m_value), value);
    }

    void reload() { m_value.set(readStored()); }

private:
    T readStored() const
    {
        const QString text = SpUtils::getString(m_key, m_toText(m_defValue));
        return m_parse(text).value_or(m_defValue);
    }

    QString m_key;
    T m_defValue;
    ToText m_toText;
    Parse m_parse;
    Observable<T> m_value;
};
