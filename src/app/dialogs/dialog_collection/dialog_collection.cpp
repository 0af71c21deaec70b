/*
 * Opens the small dialogs for chapters, notes, volumes and groups and carries out what they
 * confirm. Creating and renaming run through showNameDialog: it checks the typed text, awaits a
 * store coroutine and closes the dialog when that returns true. Deletions run through
 * showDeleteDialog, which hands the work to BookConfirm, and details through showDetails. The
 * coroutines that change data await the helper first and call SyncUtils::modifySync afterwards, so
 * a helper that throws starts no sync.
 */
#include "dialogs/dialog_collection/dialog_collection.h"

#include <functional>
#include <memory>

#include <QPointer>

#include "core/helper/article_helper.h"
#include "core/helper/group_helper.h"
#include "core/helper/volume_helper.h"
#include "core/sync/sync_utils.h"
#include "core/ui/failure_toast.h"
#include "core/ui/ui_bridge.h"
#include "core/utils/number_utils.h"
#include "core/utils/task_utils.h"
#include "dialogs/book_dialog/book_confirm.h"
#include "dialogs/move_chapter_dialog/add_chapter_dialog.h"
#include "dialogs/move_chapter_dialog/move_chapter_dialog.h"
#include "widgets/ov_dialog/dialog_utils.h"
#include "widgets/ov_dialog/ov_confirm_dialog.h"
#include "widgets/ov_dialog/ov_input_dialog.h"
#include "widgets/ov_dialog/ov_message_dialog.h"

namespace {

// What an input dialog stores once its text passed the checks. Returns whether the dialog may close.
using Store = std::function<QCoro::Task<bool>(QString text)>;

// The texts of one name dialog. Callers fill it by position, and all six fields are strings, so
// the compiler does not notice two swapped ones: keep the order title, hint, text, emptyMessage,
// limitMessage, failed.
struct NameDialog
{
    QString title;
    QString hint;
    // What the field holds at opening: the present name for a rename, a proposal for a new volume,
    // nothing for a new note.
    QString text;
    QString emptyMessage;
    QString limitMessage;
    // What the toast says when the store fails, before the reason.
    QString failed;
};

void showNameDialog(const NameDialog &texts, Store store)
{
    // Copied out of texts because the confirm callback lives on with the dialog, while the callers
    // pass a temporary that ends with this call.
    const QString emptyMessage = texts.emptyMessage;
    const QString limitMessage = texts.limitMessage;
    const QString failed = texts.failed;
    // One confirmation runs at a time: a second press while the first one is storing is ignored, so a double
    // click makes one row, not two. A store that fails says why and keeps the dialog, so "确定" tries again.
    auto onConfirm
        = OvInputDialog::oneAtATime([store, emptyMessage, limitMessage, failed](QString text) -> QCoro::Task<bool> {
              // A refused text never reaches store; the false keeps the dialog open with what was
              // typed.
              const QString refusal = DialogCollection::checkName(text, emptyMessage, limitMessage);
              if (!refusal.isEmpty()) {
                  UiBridge::toastLong(refusal);
                  co_return false;
              }
              // The exception is carried out of the handler, so the toast is shown after the
              // handler has ended. A store that returns false without throwing gets no toast here
              // and has to show its own, as addVolume does.
              std::exception_ptr error;
              try {
                  co_return co_await store(std::move(text));
              } catch (...) {
                  error = std::current_exception();
              }
              FailureToast::show(failed, error);
              co_return false;
          });
    OvInputDialog::Options options;
    options.text = texts.text;
    DialogUtils::pushCenterDialog(new OvInputDialog(texts.hint, onConfirm, texts.title, options));
}

// Takes the article by value, so the coroutine frame owns it across the await. A throw from remove
// passes to the awaiting caller and skips the sync.
QCoro::Task<> deleteArticle(Article article)
{
    co_await ArticleHelper::remove(article, true);
    SyncUtils::modifySync(true);
}

QCoro::Task<> deleteVolume(Volume volume)
{
    co_await VolumeHelper::remove(volume, true);
    SyncUtils::modifySync(true);
}

QCoro::Task<bool> renameArticle(Article article, QString text)
{
    // Changes the coroutine's own copy. The callback that started it keeps the article with the
    // old name, so another try after a failure begins from the same values.
    article.name = text;
    co_await ArticleHelper::update(article, true);
    SyncUtils::modifySync(true);
    co_return true;
}

QCoro::Task<bool> addVolume(QString bookId, QString text)
{
    // The insert can fail in two ways: an empty result is reported here and answered with false,
    // an exception goes up to showNameDialog, which shows its own toast. Either way the dialog
    // stays.
    const std::optional<Volume> volume = co_await VolumeHelper::insert(text, bookId, true);
    if (!volume) {
        UiBridge::toast(QStringLiteral("新建分卷失败"));
        co_return false;
    }
    SyncUtils::modifySync(true);
    co_return true;
}

QCoro::Task<bool> renameVolume(Volume volume, QString text)
{
    volume.name = text;
    co_await VolumeHelper::update(volume, true);
    SyncUtils::modifySync(true);
    co_return true;
}

QCoro::Task<bool> renameGroup(Group group, QString text)
{
    group.name = text;
    co_await GroupHelper::update(group, true);
    SyncUtils::modifySync(true);
    co_return true;
}

// Notes go through the same insert as chapters and differ by ArticleType::relate. As in addVolume,
// an empty result gets its toast here and keeps the dialog.
QCoro::Task<bool> addRelate(QString bookId, QString text)
{
    const std::optional<Article> note
        = co_await ArticleHelper::insert(ArticleType::relate, text, bookId, QString(), true);
    SyncUtils::modifySync(true);
    if (!note) {
        UiBridge::toast(QStringLiteral("新建作品相关失败"));
        co_return false;
    }
    co_return true;
}

// The frame shared by the article and volume deletions. onDelete is only handed over here; running
// it is left to BookConfirm. The dialog's task is not awaited, so the public methods can return
// void at once.
void showDeleteDialog(
    const QString &title, const QString &message, const QString &failed, std::function<QCoro::Task<>()> onDelete)
{
    TaskUtils::fireAndForget(BookConfirm::show(title, message, QStringLiteral("删除"), true, failed, onDelete),
        QStringLiteral("delete dialog"));
}

void showDetails(const QString &message)
{
    OvMessageDialog::Options options;
    options.button = QStringLiteral("知道了");
    auto *dialog = new OvMessageDialog(QStringLiteral("详细信息"), message, options);
    TaskUtils::fireAndForget(dialog->show(), QStringLiteral("details dialog"));
}

} // namespace

QString DialogCollection::checkName(const QString &text, const QString &emptyMessage, const QString &limitMessage)
{
    // A text of 100 units passes and one of 101 is refused. A character outside the basic plane
    // counts as two units, so 50 such emoji already fill the limit. Blanks count like other
    // characters, so a single space passes.
    if (text.isEmpty())
        return emptyMessage;
    if (text.size() > maxNameLength)
        return limitMessage;
    return QString();
}

void DialogCollection::showDeleteArticleDialog(const Article &article)
{
    // The type's label goes into both the title and the message, which lets chapters and notes
    // share this method.
    const QString label = ArticleHelper::getTypeStr(article.type);
    // The lambda is no coroutine itself: it passes a copy of the article into deleteArticle, whose
    // frame then holds it.
    showDeleteDialog(QStringLiteral("删除") + label + QStringLiteral("：") + article.name,
        label + QStringLiteral("将放入回收站。恢复期限：30天。"), QStringLiteral("删除失败"),
        [article] { return deleteArticle(article); });
}

void DialogCollection::showArticleDetailsDialog(const Article &article)
{
    showDetails(ArticleHelper::queryArticleInfo(article));
}

void DialogCollection::showMoveChapterDialog(const Article &chapter)
{
    DialogUtils::pushCenterDialog(new MoveChapterDialog(chapter));
}

QCoro::Task<> DialogCollection::showRenameArticleDialog(Article article)
{
    const QString label = ArticleHelper::getTypeStr(article.type);
    showNameDialog({label + QStringLiteral("重命名"), QStringLiteral("请输入新的") + label + QStringLiteral("名"),
                       article.name, QStringLiteral("请输入") + label + QStringLiteral("名"),
                       label + QStringLiteral("名限1～100个字符"), QStringLiteral("重命名失败")},
        [article](QString text) { return renameArticle(article, std::move(text)); });
    // Nothing is awaited in this method; the co_return makes it a coroutine and so yields the
    // finished task the signature promises.
    co_return;
}

QCoro::Task<> DialogCollection::showAddVolumeDialog(QString bookId)
{
    // Read before the dialog exists, because the proposed name has to be in its options when it is
    // built. The proposal follows the last volume in the order the query returns.
    const QList<Volume> volumes = co_await VolumeHelper::queryListByBookId(bookId);
    const QString last = volumes.isEmpty() ? QString() : volumes.last().name;
    showNameDialog({QStringLiteral("新建分卷"), QStringLiteral("请输入分卷名"),
                       NumberUtils::getNextName(last, QStringLiteral("卷")), QStringLiteral("请输入分卷名"),
                       QStringLiteral("分卷名限1～100个字符"), QStringLiteral("新建分卷失败")},
        [bookId](QString text) { return addVolume(bookId, std::move(text)); });
}

QCoro::Task<> DialogCollection::showAddChapterDialog()
{
    // The dialog appears at once; its volumes and proposed name are read afterwards by
    // AddChapterDialogLogic::initData.
    DialogUtils::pushCenterDialog(new AddChapterDialog);
    co_return;
}

void DialogCollection::showDeleteVolumeDialog(const Volume &volume)
{
    showDeleteDialog(QStringLiteral("删除分卷：") + volume.name,
        QStringLiteral("分卷内章节移入回收站。恢复期限：30天。"), QStringLiteral("删除失败"),
        [volume] { return deleteVolume(volume); });
}

QCoro::Task<> DialogCollection::showVolumeDetailsDialog(Volume volume)
{
    // The argument is awaited first, so the dialog appears once the text has been read.
    showDetails(co_await VolumeHelper::queryVolumeInfo(volume));
}

QCoro::Task<> DialogCollection::showRenameVolumeDialog(Volume volume)
{
    showNameDialog(
        {QStringLiteral("重命名分卷"), QStringLiteral("请输入新的分卷名"), volume.name, QStringLiteral("请输入分卷名"),
            QStringLiteral("分卷名限1～100个字符"), QStringLiteral("重命名失败")},
        [volume](QString text) { return renameVolume(volume, std::move(text)); });
    co_return;
}

QCoro::Task<> DialogCollection::showRenameGroupDialog(Group group)
{
    showNameDialog(
        {QStringLiteral("分组重命名"), QStringLiteral("请输入新的分组名"), group.name, QStringLiteral("请输入分组名"),
            QStringLiteral("分组名限1～100个字符"), QStringLiteral("重命名失败")},
        [group](QString text) { return renameGroup(group, std::move(text)); });
    co_return;
}

void DialogCollection::showAddRelateDialog(const QString &bookId)
{
    // Unlike a new volume, a note gets no proposed name, so confirming the untouched field is
    // refused as empty.
    showNameDialog(
        {QStringLiteral("新建作品相关"), QStringLiteral("请输入作品相关名称"), QString(),
            QStringLiteral("请输入相关名"), QStringLiteral("相关名限1～100个字符"), QStringLiteral("新建作品相关失败")},
        [bookId](QString text) { return addRelate(bookId, std::move(text)); });
}
