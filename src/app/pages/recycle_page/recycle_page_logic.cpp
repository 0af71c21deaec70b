/*
 * Keeps the recycle bin's rows and the chosen ones, and runs the actions on them. initList fills
 * the list and empties the selection; the check methods change only the selection; the dialogs for
 * restoring and deleting act on whatever is selected. Queries and dialogs finish later, when the
 * object may already be gone, which is why the code holds a QPointer and tests it before using
 * members again.
 */
#include "pages/recycle_page/recycle_page_logic.h"

#include <QPointer>

#include "core/helper/recycle_helper.h"
#include "core/helper/recycle_notifier.h"
#include "core/logic/logic_utils.h"
#include "core/sync/sync_utils.h"
#include "core/ui/ui_bridge.h"
#include "core/utils/open_utils.h"
#include "core/utils/task_utils.h"
#include "pages/recycle_page/recovery_recycle_dialog.h"
#include "widgets/ov_dialog/dialog_utils.h"
#include "widgets/ov_dialog/ov_confirm_dialog.h"
#include "widgets/ov_popup/popup_utils.h"

namespace {

// Rows are compared by id because the selection holds copies of the listed rows. Returns -1 when
// the id is absent.
qsizetype indexById(const QList<Recycle> &rows, const QString &id)
{
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows.at(i).id == id)
            return i;
    }
    return -1;
}

} // namespace

RecyclePageLogic::RecyclePageLogic(QObject *parent)
    : LogicBase(parent)
{
    // Here this serves only as the connection's context, which ends it with the object;
    // refreshData looks up the registered logic itself.
    connect(&RecycleNotifier::instance(), &RecycleNotifier::refreshNeeded, this, [] { refreshData(); });
    // Calls initList directly, since the page registers this object only after the constructor has
    // returned and refreshData wouldn't find it yet.
    TaskUtils::fireAndForget(initList(), QStringLiteral("load the recycle bin"));
}

bool RecyclePageLogic::isChecked(const Recycle &row) const
{
    return indexById(m_selection.value(), row.id) >= 0;
}

// Comparing sizes is enough because the selection holds listed rows, each at most once:
// checkRecycle looks up the id before it appends, and a reload empties the selection.
bool RecyclePageLogic::isCheckedAll() const
{
    return !m_list.isEmpty() && m_selection.size() == m_list.size();
}

void RecyclePageLogic::refreshData()
{
    if (RecyclePageLogic *logic = LogicUtils::find<RecyclePageLogic>())
        TaskUtils::fireAndForget(logic->initList(), QStringLiteral("reload the recycle bin"));
}

QCoro::Task<> RecyclePageLogic::initList()
{
    QPointer<RecyclePageLogic> self(this);
    // The ticket is taken before the wait and checked after it, so a slow query that has been
    // overtaken by a newer one can't put old rows back.
    const quint64 ticket = m_reloadOrder.issue();
    QList<Recycle> rows = co_await RecycleHelper::queryAll();
    if (!self || !self->m_reloadOrder.accept(ticket))
        co_return;
    self->m_list.assign(std::move(rows));
    self->m_selection.clear();
}

void RecyclePageLogic::checkRecycle(const Recycle &row)
{
    const qsizetype at = indexById(m_selection.value(), row.id);
    if (at >= 0)
        m_selection.removeAt(at);
    else
        m_selection.append(row);
}

void RecyclePageLogic::checkOnlyRecycle(const Recycle &row)
{
    m_selection.assign({row});
}

// A partial selection becomes a full one: with 2 of 5 chosen the first call selects 5 and the next
// one 0.
void RecyclePageLogic::toggleCheckAll()
{
    if (isCheckedAll())
        m_selection.clear();
    else
        m_selection.assign(m_list.value());
}

void RecyclePageLogic::showDeleteDialog()
{
    if (m_selection.isEmpty()) {
        UiBridge::toast(QStringLiteral("请先选择"));
        return;
    }
    QPointer<RecyclePageLogic> self(this);
    OvConfirmDialog::Options options;
    options.confirmButton = QStringLiteral("彻底删除");
    options.isDanger = true;
    auto *dialog = new OvConfirmDialog(
        QStringLiteral("彻底删除"),
        QStringLiteral("彻底删除已选中的") + QString::number(m_selection.size()) + QStringLiteral("项吗？"),
        [self](OvConfirmDialog *d) {
            d->close(true);
            if (self)
                TaskUtils::fireAndForget(self->deleteCheckedRecycles(), QStringLiteral("delete recycle-bin rows"));
        },
        options);
    TaskUtils::fireAndForget(dialog->show(), QStringLiteral("recycle-bin delete question"));
}

// The selection is read once the user has confirmed, so it is tested for empty again: a reload may
// have cleared it while the question was open. m_deleting stays set until the reload is over, so
// the same rows can't be submitted twice.
QCoro::Task<> RecyclePageLogic::deleteCheckedRecycles()
{
    if (m_deleting || m_selection.isEmpty())
        co_return;
    QPointer<RecyclePageLogic> self(this);
    m_deleting = true;
    co_await RecycleHelper::deleteList(m_selection.value());
    if (!self)
        co_return;
    co_await self->initList();
    if (!self)
        co_return;
    self->m_deleting = false;
    SyncUtils::modifySync(true);
}

void RecyclePageLogic::showRecoveryDialog()
{
    if (m_selection.isEmpty()) {
        UiBridge::toast(QStringLiteral("请先选择"));
        return;
    }
    QPointer<RecyclePageLogic> self(this);
    auto *dialog = new RecoveryRecycleDialog(m_selection.value(), [self] {
        if (self)
            TaskUtils::fireAndForget(self->initList(), QStringLiteral("reload the recycle bin"));
    });
    TaskUtils::fireAndForget(DialogUtils::showCenterDialog(dialog), QStringLiteral("recycle-bin restore dialog"));
}

void RecyclePageLogic::showPreviewDialog(const Recycle &row)
{
    const QString text = row.text;
    OvConfirmDialog::Options options;
    options.confirmButton = QStringLiteral("复制全文");
    // A deleted chapter may hold a million characters.
    options.isLongText = true;
    auto *dialog = new OvConfirmDialog(
        QStringLiteral("预览"), text,
        [text](OvConfirmDialog *d) {
            d->close(true);
            ClipboardUtils::copy(text);
            UiBridge::toast(QStringLiteral("复制成功"));
        },
        options);
    TaskUtils::fireAndForget(dialog->show(), QStringLiteral("recycle-bin preview"));
}

// Preview uses the given row, but restore and delete use the selection, so the caller must select
// the row before opening the menu.
void RecyclePageLogic::showItemPopup(const QWidget *context, QPoint position, const Recycle &row)
{
    QPointer<RecyclePageLogic> self(this);
    const QList<OvPopupItem> items{
        {QStringLiteral("预览"),
            [self, row] {
                if (self)
                    self->showPreviewDialog(row);
            }},
        {QStringLiteral("恢复"),
            [self] {
                if (self)
                    self->showRecoveryDialog();
            }},
        {QStringLiteral("彻底删除"),
            [self] {
                if (self)
                    self->showDeleteDialog();
            },
            true},
    };
    PopupUtils::showList(context, items, position);
}

void RecyclePageLogic::showClearDialog()
{
    OvConfirmDialog::Options options;
    options.confirmButton = QStringLiteral("清空回收站");
    options.isDanger = true;
    auto *dialog = new OvConfirmDialog(
        QStringLiteral("清空回收站？"), QStringLiteral("彻底删除回收站中所有项目么？"),
        [](OvConfirmDialog *d) {
            d->close(true);
            // The lambda must stay free of captures: the temporary object is destroyed at the end
            // of this statement, while its coroutine may still be waiting. The logic is therefore
            // looked up inside.
            TaskUtils::fireAndForget(
                []() -> QCoro::Task<> {
                    QPointer<RecyclePageLogic> logic = LogicUtils::find<RecyclePageLogic>();
                    if (!logic)
                        co_return;
                    co_await RecycleHelper::clearAll();
                    if (logic)
                        co_await logic->initList();
                    SyncUtils::modifySync(true);
                }(),
                QStringLiteral("empty the recycle bin"));
        },
        options);
    TaskUtils::fireAndForget(dialog->show(), QStringLiteral("recycle-bin clear question"));
}
