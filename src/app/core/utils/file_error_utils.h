#pragma once

#include <QString>

// Plain Chinese for what the file system said. The system's own words ("Permission denied", "file to open is a
// directory") go to the log only; the writer reads a short reason, and a file by its name, never its whole path.
class FileErrorUtils final
{
public:
    // The writer's reason for a failed open, read or write whose error text is errorString (a QFile's, a
    // QSaveFile's), e.g. "磁盘空间不足"; "文件操作失败" for a text it does not know.
    static QString reason(const QString &errorString);
    // "<what>“<file name>”：<reason>", e.g. "无法写入文件“第一章.txt”：没有写入权限".
    static QString describe(const QString &what, const QString &path, const QString &errorString);

private:
    FileErrorUtils() = delete;
};
