#pragma once

#include <stdexcept>

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include "core/http/http.h"

// An answer's data of the wrong shape for its call.
class ParseError final : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The parsers the server calls share.
namespace Parsers {

// The data as an object; throws ParseError for anything else (missing, null, a list, a text).
QJsonObject requireObject(const QJsonValue &data);

// Data that must be an object, read by fromMap (which may itself throw, or give nothing).
template <typename T, typename FromMap> Parser<T> object(FromMap fromMap)
{
    return [fromMap](const QJsonValue &data) -> std::optional<T> { return fromMap(requireObject(data)); };
}

// Data that must be a text.
Parser<QString> text();
// The data as it came; missing or null gives no data.
Parser<QJsonValue> unchanged();
// The empty text whatever the data, so success follows the code alone.
Parser<QString> verdictOnly();

} // namespace Parsers
