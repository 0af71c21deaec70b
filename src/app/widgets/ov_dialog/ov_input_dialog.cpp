#include "widgets/ov_dialog/ov_input_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "core/utils/task_utils.h"

#include "widgets/ov_dialog/dialog_utils.h"
#include "widgets/ov_dialog/ov_dialog.h"
#include "widgets/ov_dialog/ov_dialog_footer.h"
#include "widgets/ov_dialog/ov_dialog_text.h"
#include "widgets/ov_text_field/ov_text_editing_controller.h"
#include "widgets/ov_text_field/ov_text_field.h"

namespace {

QFont titleFont()
{
    OvTextStyle style;
    style.fontWeight = 500;
    return style.toFont(18);
}

// The handler is a copy held by this task, so it outlives the dialog that started it.
QCoro::Task<> answerPress(
    QPointer<OvInputDialog> dialog, std::shared_ptr<bool> busy, OvInputDialog::AsyncConfirm handler, QString text)
{
    *busy = true;
    bool close = false;
    try {
        close = co_await handler(std::move(text));
    } catch (...) {
        *busy = false;
        throw;
    }
    *busy = false;
    if (close && dialog)
        dialog->close();
}

} // namespace

OvInputDialog::OnConfirm OvInputDialog::oneAtATime(AsyncConfirm handler)
{
    auto busy = std::make_shared<bool>(false);
    return [busy, handler = std::move(handler)](OvInputDialog *dialog, const QString &text) {
        if (*busy || !handler)
            return;
        TaskUtils::fireAndForget(
            answerPress(QPointer<OvInputDialog>(dialog), busy, handler, text), QStringLiteral("input dialog"));
    };
}

OvInputDialog::OvInputDialog(QString hint, OnConfirm onConfirm, QString title, Options options, QWidget *parent)
    : OvStatelessView(parent)
    , m_hint(std::move(hint))
    , m_onConfirm(std::move(onConfirm))
    , m_title(std::move(title))
    , m_options(std::move(options))
{
    setObjectName(QStringLiteral("ovInputDialog"));
}

OvTextEditingController *OvInputDialog::inputCtrl()
{
    if (!m_inputCtrl)
        m_inputCtrl = new OvTextEditingController(m_options.text, this);
    return m_inputCtrl;
}

QString OvInputDialog::text()
{
    return inputCtrl()->text();
}

void OvInputDialog::confirm()
{
    if (m_onConfirm)
        m_onConfirm(this, text());
}

void OvInputDialog::close(const QVariant &result)
{
    DialogUtils::close(this, result);
}

QWidget *OvInputDialog::onBuild()
{
    const OvBaseTheme c = colors();
    auto *header = new QWidget;
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(0, 15, 0, 0);
    headerLayout->addWidget(OvDialogText::label(m_title, titleFont(), c.text33, Qt::AlignCenter, true));

    // One field for the dialog's life: a controller is shown by one field at a time, and the caret and the
    // focus survive a change of colours. Each build restyles it and moves it into the new body.
    if (!m_field) {
        m_field = new OvTextField(inputCtrl());
        m_field->setObjectName(QStringLiteral("ovInputField"));
        m_field->setMaxLines(1);
        m_field->setMaxLength(maxLength);
        m_field->setTextAlign(Qt::AlignHCenter);
        m_field->setAutofocus(false);
    }
    OvTextStyle style;
    style.fontSize = 17;
    style.fontWeight = 500;
    style.color = c.text33;
    // A line box above the font's own spacing: at that spacing the single line cuts the glyphs' feet.
    style.height = 1.5;
    m_field->setTextStyle(style);
    OvInputDecoration decoration;
    decoration.hintText = m_hint;
    OvTextStyle hintStyle;
    hintStyle.fontSize = 16;
    hintStyle.color = c.hintC8;
    decoration.hintStyle = hintStyle;
    m_field->setDecoration(decoration);

    auto *body = new QWidget;
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(10, 15, 10, 15);
    bodyLayout->addWidget(m_field);

    QPointer<OvInputDialog> self(this);
    OvDialog::Options options;
    options.header = header;
    options.footer = OvDialogFooter::twoButtons(
        c, 0.5,
        [self] {
            if (self)
                self->close();
        },
        m_options.confirmButton, c.text33,
        [self] {
            if (self)
                self->confirm();
        });
    return new OvDialog(body, options);
}
