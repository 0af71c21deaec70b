/*
 * Shows a title and a paragraph over a single button. show() passes the dialog to the
 * centre-dialog helper and returns the helper's task, while a press on the button goes through
 * onTap() to the caller's handler or to close().
 */
#include "widgets/ov_dialog/ov_message_dialog.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "widgets/ov_dialog/dialog_utils.h"
#include "widgets/ov_dialog/ov_dialog.h"
#include "widgets/ov_dialog/ov_dialog_footer.h"
#include "widgets/ov_dialog/ov_dialog_text.h"
#include "widgets/ov_theme/ov_font_utils.h"

OvMessageDialog::OvMessageDialog(QString title, QString message, Options options, QWidget *parent)
    : OvStatelessView(parent)
    , m_title(std::move(title))
    , m_message(std::move(message))
    , m_options(std::move(options))
{
    setObjectName(QStringLiteral("ovMessageDialog"));
}

QCoro::Task<QVariant> OvMessageDialog::show()
{
    DialogUtils::CenterOptions options;
    options.isDismissible = m_options.isDismissible;
    return DialogUtils::showCenterDialog(this, options);
}

void OvMessageDialog::onTap()
{
    // A handler replaces the closing, so it has to call close() on the dialog it gets if the press
    // should end it.
    if (m_options.onConfirm)
        m_options.onConfirm(this);
    else
        close();
}

void OvMessageDialog::close(const QVariant &result)
{
    DialogUtils::close(this, result);
}

// Can run again for the same dialog, so header, body and footer are made anew and only the members
// carry over between builds.
QWidget *OvMessageDialog::onBuild()
{
    const OvBaseTheme c = colors();
    auto *header = new QWidget;
    auto *headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(20, 20, 20, 20);
    headerLayout->addWidget(OvDialogText::label(m_title, OvFontUtils::px(17, 700), c.text33, Qt::AlignCenter, true));

    auto *body = new QWidget;
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(20, 0, 20, 20);
    auto *text = new OvDialogParagraph(m_message, OvFontUtils::scaled(15.5), c.text66, 1.8, Qt::AlignLeft, false);
    text->setObjectName(QStringLiteral("ovMessageText"));
    bodyLayout->addWidget(text);

    // The footer's callback holds a guarded pointer, so a press that arrives after the dialog is
    // deleted does nothing.
    QPointer<OvMessageDialog> self(this);
    OvDialog::Options options;
    options.header = header;
    OvDialogFooter *footer = OvDialogFooter::oneButton(c, 0.5, m_options.button, [self] {
        if (self)
            self->onTap();
    });
    footer->pressConfirmOnEnter();
    options.footer = footer;
    return new OvDialog(body, options);
}
