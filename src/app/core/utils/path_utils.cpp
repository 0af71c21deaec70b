/*
 * Caches the two application folders in one process-wide record, filled by init() or, if that has
 * not run, by the first reader. The path tests work on the text alone and do not touch the disk.
 */
#include "core/utils/path_utils.h"

#include <QDir>

#include "platform/folders_service.h"
#include "platform/linux/linux_folders.h"
#include "platform/platform_services.h"

namespace {

struct Folders
{
    bool ready = false;
    QString appDir;
    QString tempDir;
};

Folders &folders()
{
    static Folders s_folders;
    return s_folders;
}

const Folders &readyFolders()
{
    // A caller before start-up gets the same folders init() would give.
    if (!folders().ready)
        PathUtils::init();
    return folders();
}

} // namespace

void PathUtils::init()
{
    std::shared_ptr<const FoldersService> service = PlatformServices::get<FoldersService>();
    if (!service)
        service = std::make_shared<LinuxFolders>();
    Folders &f = folders();
    f.appDir = QDir::cleanPath(service->appSupportDir());
    f.tempDir = QDir(service->systemTempDir()).filePath(QString::fromLatin1(appId));
    f.ready = true;
}

QString PathUtils::appDir()
{
    return readyFolders().appDir;
}

QString PathUtils::tempDir()
{
    return readyFolders().tempDir;
}

QString PathUtils::getExtension(const QString &file)
{
    const qsizetype slash = file.lastIndexOf(QLatin1Char('/'));
    // Cutting the folders off first keeps a dot in a folder name from counting: "a.b/c" has no
    // extension. Without a slash the index is -1, so mid(0) keeps the whole name.
    const QString name = file.mid(slash + 1);
    // Only the last dot counts: "a.tar.gz" gives ".gz".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        return QString();
    return name.mid(dot);
}

bool PathUtils::isLocalFile(const QString &path)
{
    return !path.isEmpty() && !path.startsWith(QLatin1String("http"));
}
