#pragma once

#include <QString>

// The application's two folders and two path tests. Neither folder is created here: whoever writes a file
// creates the missing folders of its path.
class PathUtils final
{
public:
    static constexpr const char *appId = "com.zqp.plumeonotes";

    // Reads the folders from the registered standard-folders service (the XDG folders when none is registered).
    // Called once during start-up; calling it again re-reads them (tests change the environment in between).
    static void init();

    // The application-support folder.
    static QString appDir();
    // The system's temporary folder joined with the application identifier.
    static QString tempDir();

    // The extension of the file's name with its dot, as written ("" when there is none, and for names that
    // start with their only dot, such as ".ov").
    static QString getExtension(const QString &file);
    // True when the path is not empty and is not a web address (does not begin with "http").
    static bool isLocalFile(const QString &path);

private:
    PathUtils() = delete;
};
