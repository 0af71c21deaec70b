#pragma once

#include <QString>
#include <QStringList>

// Where the chapter texts go that the database has not stored when the program must end without asking the writer
// (a logout, a shutdown, `kill`): each to a plain-text file of its own (UTF-8), in a folder named folderName inside
// the first of the data folder, the home folder and the temporary folder where it fits. A file is written whole
// under a passing name and then given its own, never in the place of another file. The next start tells the writer
// where the files are. GUI thread.
class ArticleRescue final
{
public:
    static const QString folderName;

    // The folders a text is tried in, in turn.
    static QStringList folders();

    // Writes every text of the save queue that the database has not stored, one file per chapter (its title, when
    // that is not stored either, on the first line), and logs where each went, or that it fitted nowhere. The
    // files written.
    static QStringList writeUnstored();
    // Writes the text to a new file named after name in the first folder where it fits. Its path, or "" when no
    // folder took it.
    static QString write(const QString &name, const QString &text);

    // The files in those folders that the writer has not been told of (written by an earlier run); from now on
    // they count as told.
    static QStringList takeUntold();
    static const QString noticeTitle;
    static QString noticeText(const QStringList &files);

private:
    ArticleRescue() = delete;
};
