#pragma once

#include <exception>

#include <QString>

// Tells the writer that an action failed, in plain Chinese: "<failed>：<reason>", e.g. "新建章节失败：磁盘空间不足".
// A database or preference failure gives its plain reason, anything else a general one; the detail (SQLite's
// text, the statement) goes to the log only. GUI thread.
class FailureToast final
{
public:
    // The reason for the writer that error carries.
    static QString reasonOf(const std::exception_ptr &error);
    static QString textOf(const QString &failed, const std::exception_ptr &error);
    // Logs the failure and shows textOf() in a long toast.
    static void show(const QString &failed, const std::exception_ptr &error);

private:
    FailureToast() = delete;
};
