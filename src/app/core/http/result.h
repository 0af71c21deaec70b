#pragma once

#include <optional>

#include <QString>

// The outcome of a server call. code 0 is success, -1 a failure on our side (no connection, a bad answer,
// unreadable data); any other code is the server's own. msg is shown to the user unchanged.
template <typename T> struct Result
{
    int code = -1;
    QString msg;
    // Present only when code is 0 and the parser could make a value of the answer.
    std::optional<T> data;

    bool isSuccess() const { return code == 0 && data.has_value(); }

    static Result failure(QString message, int code = -1) { return Result{code, std::move(message), std::nullopt}; }
};
