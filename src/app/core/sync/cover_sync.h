#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

// The first step of an exchange: book covers that are still local files are uploaded and replaced by their
// address, so the rows travel with covers every device can show.
class CoverSync final
{
public:
    // The folder the program copies picked covers into.
    static QString coverDir();
    // Only a file inside the cover folder (symbolic links resolved) is ever read as a cover. Any other local
    // path, which a row from the server or from another program may hold, counts as no cover.
    static bool isUploadable(const QString &cover);

    // Uploads the cover of every live book whose cover is an uploadable local file: on success the cover becomes
    // the returned address, on failure the empty text (with the toast "封面同步失败：" when showToast); either
    // way the book is saved with its event. Stops and gives false as soon as the signed-in session is no longer
    // the given one.
    static QCoro::Task<bool> uploadLocalCovers(bool showToast, quint64 session);

private:
    CoverSync() = delete;
};
