/*
 * Shows a dialog to pick a book and a type, and restores the recycle-bin rows it holds into that
 * book. onInit() starts reading the book list; the body's rows watch m_books, m_chosenBook and
 * m_type, and the user's choices are written back to the last two. The footer starts confirm(),
 * which checks the choices, reads the book again, restores, reports and closes. The coroutines can
 * outlive the widget, so they test a QPointer before touching it again after a wait.
 */
#include "pages/recycle_page/recovery_recycle_dialog.h"

#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QPointer>
#include <QVBoxLayout>

#include "core/database/article/article.h"
#include "core/helper/book_helper.h"
#include "core/helper/recycle_helper.h"
#include "core/ui/ui_bridge.h"
#include "core/utils/task_utils.h"
#include "widgets/ov_container/ov_container.h"
#include "widgets/ov_dialog/dialog_utils.h"
#include "widgets/ov_dialog/ov_dialog.h"
#include "widgets/ov_dialog/ov_dialog_footer.h"
#include "widgets/ov_drop_down/ov_drop_down.h"
#include "widgets/ov_item/ov_item_check_box.h"
#include "widgets/ov_text/ov_text.h"
#include "widgets/ov_theme/ov_font_utils.h"
#include "widgets/ov_view/ov_obx.h"

namespace {

Q_LOGGING_CATEGORY(lcRecovery, "plumeo.recycle")

OvText *plainText(const QString &text, qreal size, QColor color, int weight = 400)
{
    // The label is made without a parent; the layout it is added to gives it one.
    OvTextOptions options;
    options.fontSize = size;
    options.color = color;
    options.fontWeight = weight;
    return new OvText(text, options);
}

} // namespace

RecoveryRecycleDialog::RecoveryRecycleDialog(QList<Recycle> rows, std::function<void()> onDone, QWidget *parent)
    : OvStatefulView(parent)
    , m_rows(std::move(rows))
    , m_onDone(std::move(onDone))
{
    setObjectName(QStringLiteral("recoveryRecycleDialog"));
}

void RecoveryRecycleDialog::onInit()
{
    // The task is not awaited, so m_books may still be empty when the dialog is built.
    TaskUtils::fireAndForget(loadBooks(), QStringLiteral("books for the restore dialog"));
}

QCoro::Task<> RecoveryRecycleDialog::loadBooks()
{
    // Becomes null if the dialog is destroyed while the query runs; the books are then dropped.
    QPointer<RecoveryRecycleDialog> self(this);
    QList<Book> books = co_await BookHelper::queryAll();
    if (self)
        self->m_books.assign(std::move(books));
}

void RecoveryRecycleDialog::chooseBook(qsizetype index)
{
    // An index outside the list, such as -1 for no selection, leaves the earlier choice in place.
    if (index >= 0 && index < m_books.size())
        m_chosenBook.set(m_books.at(index));
}

QString RecoveryRecycleDialog::outcomeText(int restored, int total)
{
    // Tested before the zero case, so 0 of 0 counts as success. 2 of 5 gives "已恢复2项，3项未能恢复".
    if (restored == total)
        return QStringLiteral("恢复成功");
    if (restored == 0)
        return QStringLiteral("恢复失败，请重试");
    return QStringLiteral("已恢复") + QString::number(restored) + QStringLiteral("项，")
        + QString::number(total - restored) + QStringLiteral("项未能恢复");
}

QCoro::Task<> RecoveryRecycleDialog::confirm()
{
    // No co_await stands between this check and setting the flag, so a second call made while the
    // first is suspended finds it set.
    if (m_restoring)
        co_return;
    if (!m_chosenBook.value()) {
        UiBridge::toast(QStringLiteral("请选择作品"));
        co_return;
    }
    const QString type = m_type.value();
    if (type != ArticleType::chapter && type != ArticleType::relate) {
        UiBridge::toast(QStringLiteral("请选择类型"));
        co_return;
    }
    QPointer<RecoveryRecycleDialog> self(this);
    m_restoring = true;
    // The values needed after the waits are copied into the coroutine's own frame, since the
    // members go away with the dialog. Code below must use these copies, or go through self.
    const Book chosen = *m_chosenBook.value();
    const QList<Recycle> rows = m_rows;
    std::function<void()> onDone = m_onDone;
    // The book may have been deleted (here or by a sync) since the list was read: restore nothing into it.
    const std::optional<Book> target = co_await BookHelper::queryById(chosen.id);
    if (!target || target->isDeleted()) {
        UiBridge::toast(QStringLiteral("作品不存在，请重新选择"));
        if (self) {
            // The dialog stays open here, so the flag is cleared to allow another try, the lost
            // choice is dropped and the list is read again.
            self->m_restoring = false;
            self->m_chosenBook.set(std::nullopt);
            co_await self->loadBooks();
        }
        co_return;
    }
    // Declared outside the try because the report below reads it on both paths; after an exception
    // it keeps its initial value.
    RecoveryResult result;
    try {
        result = co_await RecycleHelper::recovery(rows, *target, type);
    } catch (const std::exception &e) {
        // Nothing is known to have come back; the bin is read again below whatever happened.
        qCWarning(lcRecovery) << "restore failed:" << e.what();
    }
    // A successful result may still cover only some rows, which outcomeText() tells from the two
    // counts; otherwise the result's own message is shown.
    UiBridge::toast(result.isSuccess() ? outcomeText(result.restored, int(rows.size())) : result.message);
    // Runs after a failed restore too, and even when the dialog is already gone. The early returns
    // above do not reach it.
    if (onDone)
        onDone();
    // Tested after onDone(), as the callback could have destroyed the dialog.
    if (self) {
        self->m_restoring = false;
        DialogUtils::close(self);
    }
}

QWidget *RecoveryRecycleDialog::onBuild()
{
    OvDialog::Options options;
    options.header = buildHeader();
    options.footer = buildFooter();
    return new OvDialog(buildBody(), options);
}

QWidget *RecoveryRecycleDialog::buildHeader()
{
    OvText *title = plainText(
        QStringLiteral("恢复") + QString::number(m_rows.size()) + QStringLiteral("项至"), 18, colors().text33, 700);
    title->setObjectName(QStringLiteral("recoveryTitle"));
    auto *box = new QWidget;
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(20, 20, 20, 10);
    layout->addWidget(title, 0, Qt::AlignHCenter);
    return box;
}

QWidget *RecoveryRecycleDialog::buildBody()
{
    // Captured by value below, because the row builders may run after buildBody() has returned.
    const OvBaseTheme c = colors();
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(20, 10, 20, 20);
    column->setSpacing(16);

    column->addWidget(new OvObx([this, c](OvObx &obx) -> QWidget * {
        const QList<Book> &books = obx.watch(m_books);
        const std::optional<Book> &chosen = obx.watch(m_chosenBook);
        auto *row = new QWidget;
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(20);
        layout->addWidget(plainText(QStringLiteral("作品"), 14, c.text33));
        auto *dropdown = new OvDropDown(OvDropDown::Look::Plain);
        dropdown->setObjectName(QStringLiteral("recoveryBookDropdown"));
        dropdown->setFont(OvFontUtils::scaled(14));
        dropdown->setPlaceholderText(QStringLiteral("请选择"));
        // The choice is found again by id, since positions can change when the list is read anew.
        // -1 selects nothing and leaves the placeholder showing.
        int current = -1;
        for (qsizetype i = 0; i < books.size(); ++i) {
            dropdown->addItem(QStringLiteral("《") + books.at(i).name + QStringLiteral("》"));
            if (chosen && chosen->id == books.at(i).id)
                current = int(i);
        }
        dropdown->setCurrentIndex(current);
        // activated is sent only when the user picks an item, so the setCurrentIndex() above does
        // not call chooseBook(). With row as the context, the connection ends when the row is
        // destroyed.
        connect(dropdown, &QComboBox::activated, row, [this](int index) { chooseBook(index); });
        layout->addWidget(dropdown, 1);
        return row;
    }));

    column->addWidget(new OvObx([this, c](OvObx &obx) -> QWidget * {
        const QString &type = obx.watch(m_type);
        auto *row = new QWidget;
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(20);
        layout->addWidget(plainText(QStringLiteral("类型"), 14, c.text33));
        // confirm() accepts exactly these two values; a type added here must be added to its check
        // as well.
        const QList<std::pair<QString, QString>> choices{
            {ArticleType::chapter, QStringLiteral("章节")}, {ArticleType::relate, QStringLiteral("作品相关")}};
        for (const auto &[value, text] : choices) {
            auto *inner = new QWidget;
            auto *innerLayout = new QHBoxLayout(inner);
            innerLayout->setContentsMargins(0, 0, 0, 0);
            innerLayout->setSpacing(6);
            // The mark is derived from m_type, so tapping one choice clears the other without any
            // button group.
            innerLayout->addWidget(OvItemCheckBox::buildRadio(type == value));
            innerLayout->addWidget(plainText(text, 14, type == value ? c.theme : c.textAA));
            // The mark and its label choose alike.
            OvContainerOptions options;
            options.child = inner;
            options.onTap = [this, value] { m_type.set(value); };
            auto *choice = new OvContainer(options);
            choice->setObjectName(QStringLiteral("recoveryType_") + value);
            layout->addWidget(choice);
        }
        layout->addStretch(1);
        return row;
    }));
    return body;
}

QWidget *RecoveryRecycleDialog::buildFooter()
{
    QPointer<RecoveryRecycleDialog> self(this);
    return OvDialogFooter::twoButtons(
        colors(), 1,
        [self] {
            // Closing does not stop a restore already under way: confirm() goes on with its
            // copies.
            if (self)
                DialogUtils::close(self);
        },
        QStringLiteral("确定"), colors().theme,
        [self] {
            // The click handler cannot wait for the task, so it is started and left to finish by
            // itself.
            if (self)
                TaskUtils::fireAndForget(self->confirm(), QStringLiteral("restore recycle-bin rows"));
        });
}
