#include "core/helper/article_rescue.h"

#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMap>
#include <QTemporaryFile>

#include "core/helper/article_save_queue.h"
#include "core/helper/article_save_status.h"
#include "core/setting/sp_utils.h"
#include "core/utils/file_utils.h"
#include "core/utils/path_utils.h"
#include "core/utils/task_utils.h"
#include "core/utils/time_utils.h"

namespace {

Q_LOGGING_CATEGORY(lcRescue, "plumeo.save")

// The files the writer has been told of, one path a line.
const QString toldKey = QStringLiteral("rescuedFilesTold");

// A folder of this user's own (where a link leads, too). The temporary folder is shared with other users, whose
// folder in its place would let them take the writer's text away.
bool isOwnFolder(const QString &path)
{
    const QFileInfo info(path);
    return info.isDir() && info.ownerId() == ::getuid();
}

// Makes the text the folder's file of a new name built from base, never replacing one that is there; the path,
// or "" when the folder did not take it (why says why). The file is the user's alone (as every temporary file).
QString writeNew(const QString &folder, const QString &base, const QByteArray &bytes, QString &why)
{
    const bool made = !QFileInfo::exists(folder);
    if (!QDir().mkpath(folder)) {
        why = QStringLiteral("cannot make the folder");
        return QString();
    }
    if (made)
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!isOwnFolder(folder) || !isOwnFolder(QFileInfo(folder).absolutePath())) {
        why = QStringLiteral("not a folder of this user's own");
        return QString();
    }
    QTemporaryFile passing(QDir(folder).filePath(QStringLiteral(".rescue-XXXXXX")));
    if (!passing.open() || passing.write(bytes) != bytes.size() || !passing.flush() || ::fsync(passing.handle()) != 0) {
        why = passing.errorString();
        return QString();
    }
    // The rename never replaces a file (it fails where one has the name), so a name taken meanwhile is skipped.
    for (int n = 1; n < 1000; ++n) {
        const QString name = n == 1 ? base : QStringLiteral("%1 (%2)").arg(base).arg(n);
        const QString path = QDir(folder).filePath(name + QStringLiteral(".txt"));
        if (QFile::rename(passing.fileName(), path)) {
            passing.setAutoRemove(false);
            // The new name itself reaches the disk: a power cut after a logout keeps the file.
            if (QFile dir(folder); dir.open(QIODevice::ReadOnly))
                ::fsync(dir.handle());
            return path;
        }
        if (!QFileInfo::exists(path)) {
            why = QStringLiteral("cannot name the file ") + path;
            return QString();
        }
    }
    why = QStringLiteral("every name is taken");
    return QString();
}

// A name for a chapter whose name was never read (its save never failed, the database does not answer): how its
// text begins, so the writer knows it.
QString nameFromText(const QString &text)
{
    const QString start = text.left(200).section(QLatin1Char('\n'), 0, 0).trimmed().left(20);
    return start.isEmpty() ? QStringLiteral("未命名章节") : start;
}

QStringList toldFiles()
{
    return SpUtils::getString(toldKey, QString()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

const QString ArticleRescue::folderName = QStringLiteral("墨舟未保存的文字");
const QString ArticleRescue::noticeTitle = QStringLiteral("有文字另存在文件中");

QStringList ArticleRescue::folders()
{
    return {QDir(PathUtils::appDir()).filePath(folderName), QDir(QDir::homePath()).filePath(folderName),
        QDir(PathUtils::tempDir()).filePath(folderName)};
}

QString ArticleRescue::write(const QString &name, const QString &text)
{
    const QString base = FileUtils::toValidFileName(name + QLatin1Char(' ')
        + QDateTime::fromMSecsSinceEpoch(TimeUtils::now()).toString(QStringLiteral("yyyy-MM-dd HHmmss")));
    const QByteArray bytes = text.toUtf8();
    for (const QString &folder : folders()) {
        QString why;
        if (const QString path = writeNew(folder, base, bytes, why); !path.isEmpty())
            return path;
        qCWarning(lcRescue).noquote() << "an unsaved text does not fit in" << folder << why;
    }
    return QString();
}

QStringList ArticleRescue::writeUnstored()
{
    // Article id -> its title (null when stored) and body (null when stored).
    QMap<QString, QPair<QString, QString>> texts;
    for (const ArticleSaveQueue::Unstored &unstored : ArticleSaveQueue::unstoredTexts()) {
        auto &parts = texts[unstored.articleId];
        (unstored.part == ArticlePart::Title ? parts.first : parts.second) = unstored.text;
    }
    QStringList written;
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        const auto &[title, body] = it.value();
        const QString known = ArticleSaveStatus::instance().knownName(it.key());
        const QString name = !title.isNull() ? title : !known.isEmpty() ? known : nameFromText(body);
        const QString content = title.isNull() ? body : body.isNull() ? title : title + QLatin1Char('\n') + body;
        const QString path = write(name, content);
        if (path.isEmpty()) {
            qCCritical(lcRescue).noquote() << "the unsaved text of article" << it.key() << "fits in no folder";
            continue;
        }
        qCWarning(lcRescue).noquote() << "the unsaved text of article" << it.key() << "went to" << path;
        written << path;
    }
    return written;
}

QStringList ArticleRescue::takeUntold()
{
    QStringList present;
    for (const QString &folder : folders()) {
        const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*.txt")}, QDir::Files, QDir::Time);
        for (const QFileInfo &file : files)
            present << file.absoluteFilePath();
    }
    const QStringList told = toldFiles();
    QStringList untold;
    for (const QString &path : present) {
        if (!told.contains(path))
            untold << path;
    }
    if (!untold.isEmpty() || told.size() != present.size())
        TaskUtils::fireAndForget(
            SpUtils::putString(toldKey, present.join(QLatin1Char('\n'))), QStringLiteral("the rescued files told"));
    return untold;
}

QString ArticleRescue::noticeText(const QStringList &files)
{
    return QStringLiteral("上次退出时，有章节的最新文字未能保存，已另存为文本文件：\n%1\n打开文件即可找回这些文字。")
        .arg(files.join(QLatin1Char('\n')));
}
