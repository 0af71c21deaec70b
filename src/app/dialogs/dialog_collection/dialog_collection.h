#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include "core/database/article/article.h"
#include "core/database/group/group.h"
#include "core/database/volume/volume.h"

// The dialogs that create, rename, move, inspect and delete chapters, related notes and volumes, and rename a
// group. Each shows a centred dialog and returns once it is shown (the asynchronous ones after the reads that
// the dialog needs). Every change made through them is a structural change and starts a sync.
class DialogCollection final
{
public:
    // Names are 1 to 100 UTF-16 units, counted untrimmed.
    static constexpr qsizetype maxNameLength = 100;

    static void showDeleteArticleDialog(const Article &article);
    static void showArticleDetailsDialog(const Article &article);
    static void showMoveChapterDialog(const Article &chapter);
    static QCoro::Task<> showRenameArticleDialog(Article article);
    // Proposes the volume after the book's last one (第1卷 for a book without volumes).
    static QCoro::Task<> showAddVolumeDialog(QString bookId);
    // Preselects BookLogic::selectVolumeId.
    static QCoro::Task<> showAddChapterDialog();
    static void showDeleteVolumeDialog(const Volume &volume);
    static QCoro::Task<> showVolumeDetailsDialog(Volume volume);
    static QCoro::Task<> showRenameVolumeDialog(Volume volume);
    static QCoro::Task<> showRenameGroupDialog(Group group);
    static void showAddRelateDialog(const QString &bookId);

    // The check of a typed name: the long-toast text that refuses it, or "" when it passes.
    static QString checkName(const QString &text, const QString &emptyMessage, const QString &limitMessage);

private:
    DialogCollection() = delete;
};
