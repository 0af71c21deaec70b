/*
 * Asks for a typed phrase and, when it matches, has the account deleted on the server and signs
 * the user out. The footer button starts a coroutine that works on a guarded pointer, since the
 * dialog may vanish during the request. The busy flag spans the request and is lifted again only
 * on failure. The text controller belongs to the dialog and outlives rebuilds, while the layout
 * around the field is made anew each time.
 */
#include "pages/delete_account_page/delete_account_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/http/api.h"
#include "core/user/user_utils.h"
#include "core/utils/task_utils.h"
#include "widgets/ov_dialog/dialog_utils.h"
#include "widgets/ov_dialog/ov_dialog.h"
#include "widgets/ov_dialog/ov_dialog_footer.h"
#include "widgets/ov_dialog/ov_dialog_text.h"
#include "widgets/ov_dialog/ov_loading_dialog.h"
#include "widgets/ov_text_field/ov_text_editing_controller.h"
#include "widgets/ov_text_field/ov_text_field.h"
#include "widgets/ov_theme/ov_font_utils.h"
#include "widgets/ov_toast/toast_utils.h"

namespace {

constexpr int fieldHeight = 48;
constexpr int footerHeight = 44;

} // namespace

DeleteAccountDialog::DeleteAccountDialog(QWidget *parent)
    : OvStatelessView(parent)
    , m_input(new OvTextEditingController(QString(), this))
{
    setObjectName(QStringLiteral("deleteAccountDialog"));
}

void DeleteAccountDialog::show()
{
    TaskUtils::fireAndForget(
        DialogUtils::showCenterDialog(new DeleteAccountDialog), QStringLiteral("account deletion dialog"));
}

QCoro::Task<> DeleteAccountDialog::confirm(QPointer<DeleteAccountDialog> dialog)
{
    // A second press while a request runs ends here, so one dialog never has two deletions under
    // way.
    if (!dialog || dialog->m_busy)
        co_return;
    // Exactly the phrase: no trimming, no look-alike.
    if (dialog->m_input->text() != QString::fromUtf8(phrase)) {
        ToastUtils::show(QStringLiteral("输入错误！"));
        co_return;
    }
    // Set before the first wait, so a press that arrives during the request already sees it.
    dialog->m_busy = true;
    Result<QString> result;
    {
        // The block ends the loading dialog's life before the result is handled, so a failure
        // message is not shown behind it.
        OvLoadingDialog loading({QStringLiteral("处理中…"), false});
        loading.show();
        result = co_await Api::deleteAccount();
        loading.dismiss();
    }
    // The dialog is checked again because it may have been destroyed during the wait. Lifting the
    // flag lets the user try once more.
    if (!result.isSuccess()) {
        if (dialog)
            dialog->m_busy = false;
        ToastUtils::showLong(QStringLiteral("注销失败：") + result.msg);
        co_return;
    }
    // The account is gone on the server: the sign-out follows whether or not the dialog is still up.
    if (dialog)
        DialogUtils::close(dialog);
    // Reached only after a successful deletion; it uses nothing of the dialog, which may be gone
    // by now.
    co_await UserUtils::exitLoginByDeleteAccount();
}

QWidget *DeleteAccountDialog::onBuild()
{
    const OvBaseTheme c = colors();
    auto *header = new QWidget;
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(0, 15, 0, 0);
    headerLayout->addWidget(
        OvDialogText::label(QStringLiteral("注销账号"), OvFontUtils::scaled(18, 500), c.text33, Qt::AlignCenter, true));

    auto *body = new QWidget;
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(20, 15, 20, 20);
    bodyLayout->setSpacing(15);
    auto *notice
        = new OvDialogParagraph(QStringLiteral("立即删除所有数据和信息，且无法恢复，请在下方输入框中填入“立即注销”。"),
            OvFontUtils::scaled(15), c.text66, 1.5, Qt::AlignLeft, false);
    notice->setObjectName(QStringLiteral("deleteAccountNotice"));
    bodyLayout->addWidget(notice);

    // Made on the first build, and again only if the field was destroyed meanwhile. A new field
    // takes the same controller, so the typed text is still there.
    if (!m_field) {
        m_field = new OvTextField(m_input);
        m_field->setObjectName(QStringLiteral("deleteAccountField"));
        m_field->setMaxLines(1);
        m_field->setMaxLength(maxLength);
        m_field->setTextAlign(Qt::AlignHCenter);
        m_field->setAutofocus(true);
    }
    OvTextStyle style;
    style.fontSize = 17;
    style.fontWeight = 500;
    style.color = c.text33;
    // Style and decoration are set on each build, outside the block above, because a kept field
    // would otherwise hold the colours of the previous theme.
    m_field->setTextStyle(style);
    OvInputDecoration decoration;
    decoration.hintText = QStringLiteral("请输入");
    OvTextStyle hintStyle;
    hintStyle.fontSize = 16;
    hintStyle.color = c.hintC8;
    decoration.hintStyle = hintStyle;
    decoration.borderColor = c.borderCC;
    decoration.focusedBorderColor = c.theme;
    decoration.borderWidth = 0.5;
    decoration.borderRadius = 4;
    m_field->setDecoration(decoration);
    m_field->setBoxHeight(fieldHeight);
    // Adding the kept field to the new layout also moves it out of its former parent.
    bodyLayout->addWidget(m_field);

    // Both footer callbacks hold this guarded pointer instead of the bare one, so a late press on
    // a destroyed dialog does nothing.
    QPointer<DeleteAccountDialog> self(this);
    OvDialogFooter *footer = OvDialogFooter::twoButtons(
        c, 0.5,
        [self] {
            if (self)
                DialogUtils::close(self);
        },
        QStringLiteral("确定"), c.danger,
        [self] { TaskUtils::fireAndForget(confirm(self), QStringLiteral("account deletion")); });
    footer->setFixedHeight(footerHeight);
    OvDialog::Options options;
    options.header = header;
    options.footer = footer;
    return new OvDialog(body, options);
}
