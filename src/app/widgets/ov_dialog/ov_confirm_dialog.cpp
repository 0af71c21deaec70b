#include "widgets/ov_dialog/ov_confirm_dialog.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "widgets/ov_dialog/dialog_utils.h"
#include "widgets/ov_dialog/ov_dialog.h"
#include "widgets/ov_dialog/ov_dialog_footer.h"
#include "widgets/ov_dialog/ov_dialog_text.h"
#include "widgets/ov_theme/ov_font_utils.h"

OvConfirmDialog::OvConfirmDialog(QString title, QString message, OnConfirm onConfirm, Options options, QWidget *parent)
    : OvStatelessView(parent)
    , m_title(std::move(title))
    , m_message(std::move(message))
    , m_onConfirm(std::move(onConfirm))
    , m_options(std::move(options))
{
    setObjectName(QStringLiteral("ovConfirmDialog"));
}

QCoro::Task<QVariant> OvConfirmDialog::show()
{
    return DialogUtils::showCenterDialog(this);
}

void OvConfirmDialog::close(const QVariant &result)
{
    DialogUtils::close(this, result);
}

namespace {

// The tallest a long message stands; the dialog gives it less where the window is lower.
constexpr int longTextHeight = 440;

} // namespace

QWidget *OvConfirmDialog::buildMsg()
{
    const OvBaseTheme c = colors();
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(20, 15, 20, 20);
    QWidget *text = nullptr;
    if (m_options.isLongText)
        text = new OvDialogLongText(m_message, 15.5, c.text66, 1.5, longTextHeight, m_options.isSelectable);
    else
        text = new OvDialogParagraph(
            m_message, OvFontUtils::scaled(15.5), c.text66, 1.5, Qt::AlignLeft, m_options.isSelectable);
    text->setObjectName(QStringLiteral("ovConfirmMessage"));
    layout->addWidget(text);
    // No scroll view of its own: the dialog's body scrolls once the dialog would be taller than the window, so a
    // long message shows one scroll bar.
    return box;
}

QWidget *OvConfirmDialog::onBuild()
{
    const OvBaseTheme c = colors();
    auto *header = new QWidget;
    auto *headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(20, 15, 20, 0);
    headerLayout->addWidget(OvDialogText::label(m_title, OvFontUtils::px(17, 700), c.text33, Qt::AlignCenter, true));

    QPointer<OvConfirmDialog> self(this);
    auto *footer = OvDialogFooter::twoButtons(
        c, 1,
        [self] {
            if (self)
                self->close();
        },
        m_options.confirmButton, m_options.isDanger ? c.danger : c.text33,
        [self] {
            if (self && self->m_onConfirm)
                self->m_onConfirm(self);
        });
    // A key pressed out of habit does not delete or overwrite: what cannot be taken back wants a click.
    if (!m_options.isDanger)
        footer->pressConfirmOnEnter();

    OvDialog::Options options;
    options.header = header;
    options.footer = footer;
    return new OvDialog(buildMsg(), options);
}
