/*
 * Splits a text at a key and puts the key back, coloured, between the plain pieces.
 */
#include "core/utils/span_utils.h"

QList<TextSpan> SpanUtils::redKey(const QString &key, const QString &text)
{
    if (key.isEmpty())
        return {TextSpan{text, std::nullopt}};
    const QStringList pieces = text.split(key);
    QList<TextSpan> spans;
    // For n pieces there are n - 1 keys: "aXbX" split at "X" gives a, b and an empty piece, so 5
    // spans.
    spans.reserve(pieces.size() * 2 - 1);
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            spans.append(TextSpan{key, redColor});
        spans.append(TextSpan{pieces.at(i), std::nullopt});
    }
    return spans;
}
