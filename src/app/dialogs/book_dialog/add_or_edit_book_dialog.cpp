/*
 * Shows a form for a new or an existing book and stores what was typed. The controllers and the
 * cover observable hold the input for the dialog's life, while each build makes the widgets around
 * them anew. Confirming copies the input into a Typed value and starts store(), which inserts or
 * updates, marks the change for sync and closes the dialog. That task is kept in m_action, whose
 * state show() shares, so show() completes only after the dialog has closed and the save has
 * ended.
 */
#include "dialogs/book_dialog/add_or_edit_book_dialog.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

#include "core/helper/book_helper.h"
#include "core/sync/sync_utils.h"
#include "core/ui/failure_toast.h"
#include "core/ui/ui_bridge.h"
#include "core/user/user_utils.h"
#include "widgets/ov_dialog/dialog_utils.h"
#include "widgets/ov_dialog/ov_dialog.h"
#include "widgets/ov_divider/ov_divider.h"
#include "widgets/ov_image_picker/ov_image_picker.h"
#include "widgets/ov_text/ov_text.h"
#include "widgets/ov_text_field/ov_text_editing_controller.h"
#include "widgets/ov_text_field/ov_text_field.h"
#include "widgets/ov_theme/ov_font_utils.h"

namespace {

// Goes to the picker only and is not written to m_cover, so a new book without a chosen picture
// has an empty cover, not this path.
const QString coverPlaceholder = QStringLiteral("assets/images/img_book_cover_add.png");

// The author a new book starts with: the user's nickname, or "未知" when there is no user.
QString proposedAuthor()
{
    const std::optional<User> &user = UserUtils::user().value();
    return user ? user->nickName : QStringLiteral("未知");
}

// A copy of the input taken when "确定" is pressed. The coroutines below work on it alone, so they
// need neither the dialog nor its controllers after a suspension.
struct Typed
{
    QString name;
    QString author;
    QString flag;
    QString cover;
};

// Whether the dialog may close: a book that could not be made keeps the dialog and what was typed in it.
QCoro::Task<bool> insertBook(Typed typed)
{
    // Copied before the insert, because the row stores the path that the copy returns.
    const QString cover = BookHelper::copyCover(typed.cover);
    const std::optional<Book> book
        = co_await BookHelper::insert(typed.name, typed.author, typed.flag, cover, true, true);
    if (!book) {
        UiBridge::toast(QStringLiteral("新建作品失败"));
        co_return false;
    }
    co_return true;
}

// The stored row is read again and only the dialog's fields are written onto it, so a change made meanwhile
// elsewhere (its group, its place, its brief) survives, and a book deleted meanwhile stays deleted.
QCoro::Task<bool> updateBook(Book book, Typed typed)
{
    // The mask names what update() may write. The three texts are in it on each save; the cover
    // joins only if it differs from the book's present one.
    BookFields fields = BookField::Name | BookField::Author | BookField::Flag;
    book.name = typed.name;
    book.author = typed.author;
    book.flag = typed.flag;
    // An untouched cover is not copied again.
    if (typed.cover != book.getCover()) {
        book.cover = BookHelper::copyCover(typed.cover);
        fields |= BookField::Cover;
    }
    const std::optional<Book> stored = co_await BookHelper::update(book, true, fields);
    // A missing row is told by toast but still closes the dialog, unlike an exception: confirming
    // again would look for the same missing book.
    if (!stored)
        UiBridge::toast(QStringLiteral("保存失败：作品不存在"));
    co_return true;
}

// A write that fails says why and leaves the dialog open, so pressing "确定" again tries again.
QCoro::Task<> store(QPointer<AddOrEditBookDialog> dialog, std::optional<Book> book, Typed typed)
{
    bool close = false;
    // A failure has to be caught here. If it escaped, DialogAction would keep it and rethrow it to
    // the caller of show() after the close, and the user would see no reason while the dialog is
    // open.
    try {
        close = book ? co_await updateBook(*book, typed) : co_await insertBook(typed);
    } catch (...) {
        FailureToast::show(
            book ? QStringLiteral("保存失败") : QStringLiteral("新建作品失败"), std::current_exception());
        // Leaves before the sync mark and the close. The task ends normally, so m_action counts as
        // no longer running and onConfirm() accepts another press.
        co_return;
    }
    SyncUtils::modifySync(true);
    // The dialog may have been destroyed while the write was suspended; the QPointer is null then
    // and there is nothing left to close.
    if (close && dialog)
        DialogUtils::close(dialog);
}

} // namespace

// Without a book the form starts with no cover, an empty name, the proposed author and the tag
// "新作品", whose three characters fit maxFlagLength (4). m_book must stay declared before the other
// members, since their initialisers read it after the argument was moved into it.
AddOrEditBookDialog::AddOrEditBookDialog(std::optional<Book> book, QWidget *parent)
    : OvStatelessView(parent)
    , m_book(std::move(book))
    , m_cover(new Observable<QString>(m_book ? m_book->getCover() : QString(), this))
    , m_name(new OvTextEditingController(m_book ? m_book->name : QString(), this))
    , m_author(new OvTextEditingController(m_book ? m_book->author : proposedAuthor(), this))
    , m_flag(new OvTextEditingController(m_book ? m_book->flag : QStringLiteral("新作品"), this))
{
    setObjectName(QStringLiteral("addOrEditBookDialog"));
}

QCoro::Task<> AddOrEditBookDialog::show(std::optional<Book> book)
{
    auto *dialog = new AddOrEditBookDialog(std::move(book));
    // Taken before the dialog opens, as the dialog may be gone when the wait ends. The copy shares
    // its state with m_action, so it also sees a task started later.
    const DialogAction action = dialog->action();
    DialogUtils::CenterOptions options;
    options.isDismissible = false;
    co_await DialogAction::afterClose(DialogUtils::showCenterDialog(dialog, options), action);
}

void AddOrEditBookDialog::onConfirm()
{
    // A double click makes one book, not two.
    if (m_action.isRunning())
        return;
    // Stored as typed: no trimming, a name of blanks is a name.
    const Typed typed{m_name->text(), m_author->text(), m_flag->text(), m_cover->value()};
    // Checked before anything starts, so a refused press leaves the dialog open and m_action
    // unused.
    if (typed.name.isEmpty()) {
        UiBridge::toast(QStringLiteral("书名不能为空"));
        return;
    }
    // The task gets its own copy of the book and only a guarded pointer to the dialog, so it can
    // finish without it.
    m_action.start(store(QPointer<AddOrEditBookDialog>(this), m_book, typed));
}

QWidget *AddOrEditBookDialog::onBuild()
{
    OvDialog::Options options;
    options.padding = QMarginsF(32, 32, 32, 32);
    options.margin = QMarginsF(16, 40, 16, 40);
    options.header = buildHeader();
    options.footer = buildFooter();
    return new OvDialog(buildBody(), options);
}

QWidget *AddOrEditBookDialog::buildHeader()
{
    OvTextOptions options;
    options.fontSize = OvFontUtils::autoScale(19);
    options.color = colors().text33;
    auto *title = new OvText(m_book ? QStringLiteral("修改作品信息") : QStringLiteral("新建作品"), options);
    title->setObjectName(QStringLiteral("bookDialogTitle"));
    return title;
}

QWidget *AddOrEditBookDialog::buildBody()
{
    auto *body = new QWidget;
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(0, 16, 0, 16);
    row->setSpacing(28);
    // A new picker for each build loses nothing: the chosen path lives in m_cover, where
    // onConfirm() reads it. The crop of 360 by 480 gives covers a 3:4 shape.
    auto *picker = new OvImagePicker(m_cover, coverPlaceholder, coverCropWidth, coverCropHeight);
    picker->setObjectName(QStringLiteral("coverPicker"));
    row->addWidget(picker, 0, Qt::AlignTop);

    // Only the first build creates the fields. Later builds put the same ones into new rows, and
    // adding them to a layout there reparents them, so they no longer belong to the previous body
    // and are not deleted with it.
    if (!m_nameField) {
        m_nameField = new OvTextField(m_name);
        m_nameField->setObjectName(QStringLiteral("bookNameField"));
        m_nameField->setMaxLength(maxNameLength);
        m_authorField = new OvTextField(m_author);
        m_authorField->setObjectName(QStringLiteral("bookAuthorField"));
        m_authorField->setMaxLength(maxAuthorLength);
        m_flagField = new OvTextField(m_flag);
        m_flagField->setObjectName(QStringLiteral("bookFlagField"));
        m_flagField->setMaxLength(maxFlagLength);
    }
    // Repeated on each build, because the colours come from the current theme; the typed text is
    // in the controllers and is not touched.
    styleField(m_nameField, QStringLiteral("请输入书名，必填"));
    styleField(m_authorField, QStringLiteral("请输入作者"));
    styleField(m_flagField, QStringLiteral("请输入标签"));

    auto *fields = new QVBoxLayout;
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(0);
    // This stretch and the one after the last row share the spare height, which centres the three
    // rows beside the cover.
    fields->addStretch(1);
    fields->addWidget(buildRow(m_nameField, QStringLiteral("书名：")));
    fields->addWidget(new OvDivider({.height = 0.5, .color = colors().dividerE8}));
    fields->addWidget(buildRow(m_authorField, QStringLiteral("作者：")));
    fields->addWidget(new OvDivider({.height = 0.5, .color = colors().dividerE8}));
    fields->addWidget(buildRow(m_flagField, QStringLiteral("标签：")));
    fields->addStretch(1);
    row->addLayout(fields, 1);
    return body;
}

QWidget *AddOrEditBookDialog::buildRow(OvTextField *field, const QString &label)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    OvTextOptions options;
    options.fontSize = OvFontUtils::autoScale(15.5);
    options.color = colors().text99;
    // Level with the field's text, which keeps 6 px free beneath it.
    options.margin = QMargins(0, 0, 0, 6);
    layout->addWidget(new OvText(label, options), 0, Qt::AlignVCenter);
    layout->addWidget(field, 1, Qt::AlignVCenter);
    return row;
}

void AddOrEditBookDialog::styleField(OvTextField *field, const QString &hint)
{
    const OvBaseTheme c = colors();
    field->setMaxLines(1);
    field->setTextAlign(Qt::AlignLeft);
    field->setBoxHeight(40);
    OvTextStyle style;
    style.fontSize = 17;
    style.color = c.text33;
    // A single line without a line height cuts the bottom of CJK glyphs.
    style.height = 1.4;
    field->setTextStyle(style);
    OvInputDecoration decoration;
    decoration.hintText = hint;
    OvTextStyle hintStyle;
    hintStyle.fontSize = 16;
    hintStyle.color = c.hintC8;
    decoration.hintStyle = hintStyle;
    // The same 6 px as the label's bottom margin in buildRow(); change both together or the label
    // and the text no longer line up.
    decoration.contentPadding = QMargins(0, 0, 0, 6);
    field->setDecoration(decoration);
}

QWidget *AddOrEditBookDialog::buildFooter()
{
    const OvBaseTheme c = colors();
    // The tap handlers hold this guarded pointer instead of this, so a tap handled after the
    // dialog is destroyed does nothing.
    QPointer<AddOrEditBookDialog> self(this);
    auto *footer = new QWidget;
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(20);
    row->addStretch(1);

    // Common base of both buttons, copied into each, so that their size, font and corners stay
    // equal.
    OvTextOptions button;
    button.fontSize = OvFontUtils::autoScale(15.5);
    button.width = qRound(OvFontUtils::autoScale(80));
    button.boxHeight = qRound(OvFontUtils::autoScale(36));
    button.borderRadius = 4;
    button.alignment = Qt::AlignCenter;
    button.textAlign = Qt::AlignHCenter;

    OvTextOptions cancel = button;
    cancel.color = c.theme;
    cancel.borderColor = c.theme;
    cancel.pressBackgroundColor = c.hoverF4;
    cancel.onTap = [self] {
        if (self)
            DialogUtils::close(self);
    };
    auto *cancelButton = new OvText(QStringLiteral("取消"), cancel);
    cancelButton->setObjectName(QStringLiteral("bookDialogCancel"));
    row->addWidget(cancelButton);

    OvTextOptions confirm = button;
    confirm.color = QColor(Qt::white);
    confirm.backgroundColor = c.theme;
    // darker(115) divides the brightness by 1.15, leaving about 87% of the theme colour's while
    // pressed.
    confirm.pressBackgroundColor = c.theme.darker(115);
    confirm.onTap = [self] {
        if (self)
            self->onConfirm();
    };
    auto *confirmButton = new OvText(QStringLiteral("确定"), confirm);
    confirmButton->setObjectName(QStringLiteral("bookDialogConfirm"));
    row->addWidget(confirmButton);
    return footer;
}
