/*
 * Goes through the books one by one and replaces covers that are local files with the result of
 * their upload. A path must resolve into the cover folder before its file is handed to the upload.
 * The session is compared after each upload, before the result is written to the book.
 */
#include "core/sync/cover_sync.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

#include "core/helper/book_helper.h"
#include "core/http/api.h"
#include "core/ui/ui_bridge.h"
#include "core/user/user_utils.h"
#include "core/utils/path_utils.h"

namespace {

Q_LOGGING_CATEGORY(lcCover, "plumeo.sync")

bool isInside(const QString &path, const QString &dir)
{
    // The added slash keeps siblings out: with dir "/a/cover", "/a/cover2/x.png" does not match.
    return !dir.isEmpty() && path.startsWith(dir + QLatin1Char('/'));
}

} // namespace

QString CoverSync::coverDir()
{
    return QDir(PathUtils::appDir()).filePath(QStringLiteral("cover"));
}

bool CoverSync::isUploadable(const QString &cover)
{
    if (cover.isEmpty() || cover.startsWith(QLatin1String("http")))
        return false;
    const QFileInfo info(cover);
    if (!info.isAbsolute())
        return false;
    // Empty when the folder does not exist, and then no path counts as inside it.
    const QString folder = QFileInfo(coverDir()).canonicalFilePath();
    if (folder.isEmpty())
        return false;
    if (info.exists())
        return isInside(info.canonicalFilePath(), folder);
    // A cover file that is gone: its folder must still be the cover folder, so the failed upload clears it.
    const QString parent = QFileInfo(info.absolutePath()).canonicalFilePath();
    return isInside(QDir(parent).filePath(info.fileName()), folder);
}

QCoro::Task<bool> CoverSync::uploadLocalCovers(bool showToast, quint64 session)
{
    const QList<Book> books = co_await BookHelper::queryAll();
    for (Book book : books) {
        if (book.cover.isEmpty() || book.cover.startsWith(QLatin1String("http")))
            continue;
        if (!isUploadable(book.cover)) {
            qCInfo(lcCover) << "cover outside the cover folder not uploaded for book" << book.id;
            continue;
        }
        const Result<QString> result = co_await Api::uploadFile(book.cover);
        // The login can change during the upload, so the result is dropped before it reaches the
        // database.
        if (UserUtils::session() != session || !UserUtils::hasLogin())
            co_return false;
        if (result.isSuccess()) {
            book.cover = *result.data;
        } else {
            // An empty cover is skipped by later runs, so a failed upload is not repeated.
            book.cover.clear();
            if (showToast)
                UiBridge::toast(QStringLiteral("封面同步失败：") + result.msg);
        }
        co_await BookHelper::update(book, true, BookField::Cover);
    }
    co_return true;
}
