/*
 * Reads the volumes a chapter can go to and carries out the move, with m_moving barring a second
 * one meanwhile.
 */
#include "dialogs/move_chapter_dialog/move_chapter_dialog_logic.h"

#include "core/helper/article_helper.h"
#include "core/logic/logic_utils.h"
#include "core/ui/failure_toast.h"
#include "core/utils/task_utils.h"
#include "dialogs/move_chapter_dialog/volume_choice.h"
#include "pages/book_page/book_logic.h"
#include "widgets/ov_dialog/dialog_utils.h"

MoveChapterDialogLogic::MoveChapterDialogLogic(const Article &article, QObject *parent)
    : QObject(parent)
    , m_bookLogic(LogicUtils::find<BookLogic>())
    , m_volumes(new VolumeChoice(this))
    , m_article(article)
{
    // Started from the body because initData reads m_bookLogic, m_volumes and m_article, which
    // must be set by then.
    TaskUtils::fireAndForget(initData(), QStringLiteral("volumes of the move dialog"));
}

QCoro::Task<> MoveChapterDialogLogic::initData()
{
    const QString preselect = m_bookLogic ? m_bookLogic->selectVolumeId().value() : QString();
    co_await m_volumes->load(m_article.bookId, preselect);
}

QCoro::Task<> MoveChapterDialogLogic::moveChapter(QPointer<QWidget> dialogContent)
{
    if (m_moving)
        co_return;
    // This object can be destroyed while the move runs, so no member is touched after the wait
    // until self has been checked.
    QPointer<MoveChapterDialogLogic> self(this);
    m_moving = true;
    std::optional<Article> moved;
    std::exception_ptr error;
    try {
        moved = co_await ArticleHelper::moveToVolume(m_article, m_volumes->selectedId(), false);
    } catch (...) {
        // Kept for later, so that success and failure both pass the self check and reset m_moving.
        error = std::current_exception();
    }
    if (!self)
        co_return;
    m_moving = false;
    if (error) {
        // The dialog stays open with the chosen volume, and "确定" tries again.
        FailureToast::show(QStringLiteral("移动失败"), error);
        co_return;
    }
    // The open book's selected volume follows the move, and initData preselects it the next time.
    if (moved && m_bookLogic)
        m_bookLogic->selectVolumeId().set(moved->volumeId);
    if (dialogContent)
        DialogUtils::close(dialogContent);
}
