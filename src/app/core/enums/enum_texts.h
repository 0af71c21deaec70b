#pragma once

#include <array>
#include <optional>

#include <QList>
#include <QString>
#include <QStringView>

// One member of a stored enumeration: the text kept in the preference store and the label shown to the writer.
template <typename T> struct EnumEntry
{
    T member;
    const char16_t *stored;
    const char16_t *label;
};

// Specialised once per stored enumeration with `static constexpr std::array<EnumEntry<T>, N> entries`, members in
// declaration order.
template <typename T> struct EnumTexts;

namespace EnumUtils {

template <typename T> QString toText(T member)
{
    for (const auto &e : EnumTexts<T>::entries) {
        if (e.member == member)
            return QString::fromUtf16(e.stored);
    }
    return QString();
}

// The first member, in declaration order, whose stored text equals the text; none when no member matches.
template <typename T> std::optional<T> parse(const QString &text)
{
    for (const auto &e : EnumTexts<T>::entries) {
        if (QStringView(e.stored) == text)
            return e.member;
    }
    return std::nullopt;
}

template <typename T> QString label(T member)
{
    for (const auto &e : EnumTexts<T>::entries) {
        if (e.member == member)
            return QString::fromUtf16(e.label);
    }
    return QString();
}

template <typename T> QList<T> members()
{
    QList<T> list;
    for (const auto &e : EnumTexts<T>::entries)
        list.append(e.member);
    return list;
}

} // namespace EnumUtils
