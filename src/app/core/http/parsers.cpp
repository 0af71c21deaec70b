/*
 * Makes the shared parsers as lambdas without captures, which signal a wrong shape by throwing and
 * absent data by an empty optional.
 */
#include "core/http/parsers.h"

QJsonObject Parsers::requireObject(const QJsonValue &data)
{
    if (!data.isObject())
        throw ParseError("data is not an object");
    return data.toObject();
}

Parser<QString> Parsers::text()
{
    return [](const QJsonValue &data) -> std::optional<QString> {
        if (!data.isString())
            throw ParseError("data is not a text");
        return data.toString();
    };
}

Parser<QJsonValue> Parsers::unchanged()
{
    return [](const QJsonValue &data) -> std::optional<QJsonValue> {
        if (data.isUndefined() || data.isNull())
            return std::nullopt;
        return data;
    };
}

// The optional holds a value even when the data is missing, so a caller sees data present.
Parser<QString> Parsers::verdictOnly()
{
    return [](const QJsonValue &) -> std::optional<QString> { return QString(); };
}
