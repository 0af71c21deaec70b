#pragma once

#include <optional>

#include <QList>
#include <QMetaType>
#include <QString>

// One run of a styled text: plain when it has no colour. The widget layer paints a list of these.
struct TextSpan
{
    QString text;
    std::optional<quint32> color; // ARGB

    friend bool operator==(const TextSpan &, const TextSpan &) = default;
};

class SpanUtils final
{
public:
    static constexpr quint32 redColor = 0xFFFF0000;

    // The text split at every occurrence of the key: each piece plain (pieces may be empty), the key in red
    // between two pieces. An empty key marks nothing.
    static QList<TextSpan> redKey(const QString &key, const QString &text);

private:
    SpanUtils() = delete;
};

Q_DECLARE_METATYPE(TextSpan)
