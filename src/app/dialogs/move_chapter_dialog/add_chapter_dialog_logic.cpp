/*
 * Runs the new-chapter dialog: loads the book's volumes, proposes a name that follows the chosen
 * volume's last chapter, and inserts the chapter. onInit starts the load, and a name is proposed
 * after it and again after a volume change. m_autoName remembers the last proposal, which tells an
 * untouched field from one the writer edited; m_adding blocks a second insertion. The dialog can
 * close during an await, so the coroutines hold a guarded pointer to themselves and test it before
 * touching members again.
 */
#include "dialogs/move_chapter_dialog/add_chapter_dialog_logic.h"

#include <QPlainTextEdit>

#include "core/helper/article_helper.h"
#include "core/logic/logic_utils.h"
#include "core/sync/sync_utils.h"
#include "core/ui/failure_toast.h"
#include "core/ui/ui_bridge.h"
#include "core/utils/number_utils.h"
#include "core/utils/task_utils.h"
#include "dialogs/move_chapter_dialog/volume_choice.h"
#include "pages/book_page/book_logic.h"
#include "widgets/ov_dialog/dialog_utils.h"
#include "widgets/ov_text_field/ov_text_editing_controller.h"

AddChapterDialogLogic::AddChapterDialogLogic(QObject *parent)
    : LogicBase(parent)
    , m_bookLogic(LogicUtils::find<BookLogic>())
    , m_volumes(new VolumeChoice(this))
    , m_nameController(new OvTextEditingController(QString(), this))
{ }

QString AddChapterDialogLogic::name() const
{
    return m_nameController->text();
}

void AddChapterDialogLogic::onInit()
{
    TaskUtils::fireAndForget(initData(), QStringLiteral("volumes of the new-chapter dialog"));
}

QCoro::Task<> AddChapterDialogLogic::initData()
{
    if (!m_bookLogic)
        co_return;
    QPointer<AddChapterDialogLogic> self(this);
    // Loading comes first because the proposal reads selectedId. The book page's current volume is
    // passed along as the one to preselect.
    co_await m_volumes->load(m_bookLogic->bookId(), m_bookLogic->selectVolumeId().value());
    if (self)
        co_await setAutoChapterName();
}

QCoro::Task<> AddChapterDialogLogic::setAutoChapterName()
{
    // The text is replaced only while it equals the last proposal. With 第3章 proposed and
    // untouched, another volume brings a new name; once the writer makes it 第3章 雨, it stays.
    if (name() != m_autoName || !m_bookLogic)
        co_return;
    QPointer<AddChapterDialogLogic> self(this);
    const QList<SimpleArticle> chapters = co_await ArticleHelper::querySimpleArticles(
        ArticleType::chapter, m_bookLogic->bookId(), m_volumes->selectedId());
    // The writer may have typed while the chapters were read.
    if (!self || name() != m_autoName)
        co_return;
    const QString last = chapters.isEmpty() ? QString() : chapters.last().name;
    // Remembered and shown together: if the two differed, the next volume change would take the
    // proposal for the writer's own text.
    m_autoName = NumberUtils::getNextName(last, QStringLiteral("章"));
    m_nameController->setText(m_autoName, OvTextEditingController::Origin::Program);
}

void AddChapterDialogLogic::selectVolume(qsizetype index)
{
    // Selected before the name is computed, so the chapters read are those of the new volume.
    m_volumes->select(index);
    TaskUtils::fireAndForget(setAutoChapterName(), QStringLiteral("name of the new chapter"));
}

QCoro::Task<> AddChapterDialogLogic::addChapter(QPointer<QWidget> dialogContent)
{
    // Ignores a press while an insertion is running or after one succeeded, and does nothing
    // without a book page to take the book from.
    if (m_adding || !m_bookLogic)
        co_return;
    const QString name = this->name();
    // Not trimmed: a name of blanks is a name.
    if (name.isEmpty()) {
        UiBridge::toast(QStringLiteral("请输入章节名"));
        co_return;
    }
    QPointer<AddChapterDialogLogic> self(this);
    // Fixed before the await: a volume chosen while the insert runs changes neither where the
    // chapter goes nor which volume the book page selects afterwards.
    const QString volumeId = m_volumes->selectedId();
    // Set before the first await, so a second press during the insert already finds it.
    m_adding = true;
    std::optional<Article> chapter;
    std::exception_ptr error;
    try {
        chapter = co_await ArticleHelper::insert(ArticleType::chapter, name, m_bookLogic->bookId(), volumeId, true);
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        // The dialog stays with its name and volume, and "确定" tries again.
        FailureToast::show(QStringLiteral("新建章节失败"), error);
        if (self)
            m_adding = false;
        co_return;
    }
    // Stands before the test of self, so the sync does not depend on the dialog still being open.
    SyncUtils::modifySync(true);
    if (!self)
        co_return;
    // The insert can also come back empty without throwing. Clearing the flag lets the next press
    // try again.
    if (!chapter) {
        m_adding = false;
        UiBridge::toast(QStringLiteral("新建章节失败"));
        co_return;
    }
    // Stays busy after a success: the dialog is closing, and a second press during its exit must not add
    // another chapter (the insert may well have finished before the first press returned).
    if (m_bookLogic)
        m_bookLogic->selectVolumeId().set(volumeId);
    if (dialogContent)
        DialogUtils::close(dialogContent);
}
