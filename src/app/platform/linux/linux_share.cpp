/*
 * Turns the items to share into files on disk and opens the folders that hold them. share() first
 * runs filesOf(), which writes in-memory items through writeSharedBytes() and checks that each
 * file exists, then foldersOf(), which reduces the paths to their folders. A failure in any step
 * throws, and since share() is a coroutine the exception arrives at the co_await.
 */
#include "platform/linux/linux_share.h"

#include <stdexcept>

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QUrl>

#include "core/utils/file_error_utils.h"
#include "core/utils/file_utils.h"
#include "core/utils/id_utils.h"
#include "core/utils/path_utils.h"

namespace {

Q_LOGGING_CATEGORY(lcShare, "plumeo.platform.share")

QString writeSharedBytes(const ShareItem &item)
{
    const QString folder = QDir(PathUtils::tempDir()).filePath(QStringLiteral("share"));
    if (!QDir().mkpath(folder))
        throw std::runtime_error(QStringLiteral("无法创建文件夹“%1”").arg(QFileInfo(folder).fileName()).toStdString());
    const QString type = item.type.isEmpty() ? QStringLiteral("bin") : item.type;
    // A new UUID for each file keeps a later share from overwriting an earlier one.
    const QString path = QDir(folder).filePath(IdUtils::createUUID() + QLatin1Char('.') + type);
    // An empty string means the write succeeded; anything else is the reason it failed.
    if (const QString why = FileUtils::writeAtomically(path, item.bytes); !why.isEmpty())
        throw std::runtime_error(FileErrorUtils::describe(QStringLiteral("无法写入文件"), path, why).toStdString());
    return path;
}

} // namespace

QStringList LinuxShare::filesOf(const QList<ShareItem> &items)
{
    QStringList paths;
    for (const ShareItem &item : items) {
        // A path wins over bytes: where an item has both, the bytes are not written.
        const QString path = item.path.isEmpty() ? writeSharedBytes(item) : item.path;
        const QFileInfo info(path);
        if (!info.isFile())
            throw std::runtime_error(QStringLiteral("文件“%1”不存在").arg(info.fileName()).toStdString());
        paths.append(info.absoluteFilePath());
    }
    return paths;
}

QStringList LinuxShare::foldersOf(const QStringList &paths)
{
    QStringList folders;
    for (const QString &path : paths) {
        const QString folder = QFileInfo(path).absolutePath();
        // Files /a/x.png, /b/y.png and /a/z.png give /a, /b.
        if (!folders.contains(folder))
            folders.append(folder);
    }
    return folders;
}

QCoro::Task<> LinuxShare::share(QList<ShareItem> items, QString text)
{
    // Every file is checked before the first folder opens, so a bad item opens nothing.
    const QStringList folders = foldersOf(filesOf(items));
    qCInfo(lcShare).noquote() << text << folders;
    for (const QString &folder : folders) {
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
            throw std::runtime_error(QStringLiteral("无法打开文件夹：%1").arg(folder).toStdString());
    }
    co_return;
}
