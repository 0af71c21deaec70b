#include "widgets/ov_dialog/ov_input_dialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>
#include <QValidator>

#include "widgets/ov_dialog/dialog_utils.h"
#include "widgets/ov_dialog/ov_dialog.h"
#include "widgets/ov_dialog/ov_dialog_footer.h"
#include "widgets/ov_dialog/ov_dialog_text.h"
#include "widgets/ov_dialog/ov_input_limit.h"
#include "widgets/ov_theme/ov_font_utils.h"

namespace {

// The limit on what the user types or pastes. A validator sees user edits only (never setText), so the first
// text may be longer; the text before an edit is the last text the line showed.
class LengthLimit final : public QValidator
{
public:
    explicit LengthLimit(QLineEdit *line)
        : QValidator(line)
        , m_last(line->text())
    {
        connect(line, &QLineEdit::textChanged, this, [this](const QString &text) { m_last = text; });
    }

    State validate(QString &input, int &pos) const override
    {
        const QString kept = OvInputLimit::apply(m_last, input, OvInputDialog::maxLength);
        if (kept != input) {
            pos = std::clamp(pos - int(input.size() - kept.size()), 0, int(kept.size()));
            input = kept;
        }
        return Acceptable;
    }

private:
    QString m_last;
};

// A borderless centred line whose hint is drawn in its own size and colour.
class InputLine final : public QLineEdit
{
public:
    InputLine(const QString &text, const QString &hint)
        : m_hint(hint)
    {
        setObjectName(QStringLiteral("ovInputField"));
        setFrame(false);
        setAlignment(Qt::AlignCenter);
        setFont(OvFontUtils::px(17, 500));
        setText(text);
        setAttribute(Qt::WA_MacShowFocusRect, false);
        setValidator(new LengthLimit(this));
    }

    void setColors(const OvBaseTheme &colors)
    {
        m_hintColor = colors.hintC8;
        QPalette palette = this->palette();
        palette.setColor(QPalette::Text, colors.text33);
        palette.setColor(QPalette::Base, Qt::transparent);
        palette.setColor(QPalette::Highlight, colors.theme);
        setPalette(palette);
        update();
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QLineEdit::paintEvent(event);
        if (!text().isEmpty() || m_hint.isEmpty())
            return;
        QPainter painter(this);
        painter.setFont(OvFontUtils::px(16));
        painter.setPen(m_hintColor);
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine,
            painter.fontMetrics().elidedText(m_hint, Qt::ElideRight, width()));
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        // Submitting from the keyboard does nothing; Enter must not reach a default button either.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }

private:
    QString m_hint;
    QColor m_hintColor;
};

} // namespace

OvInputDialog::OvInputDialog(QString hint, OnConfirm onConfirm, QString title, Options options, QWidget *parent)
    : OvStatelessView(parent)
    , m_hint(std::move(hint))
    , m_onConfirm(std::move(onConfirm))
    , m_title(std::move(title))
    , m_options(std::move(options))
    , m_text(m_options.text)
{
    setObjectName(QStringLiteral("ovInputDialog"));
}

QLineEdit *OvInputDialog::field() const
{
    return m_field;
}

QString OvInputDialog::text() const
{
    return m_text;
}

void OvInputDialog::confirm()
{
    if (m_onConfirm)
        m_onConfirm(this, m_text);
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
    headerLayout->addWidget(OvDialogText::label(m_title, OvFontUtils::px(18, 500), c.text33, Qt::AlignCenter, true));

    // A rebuild (a change of colours) makes a new field over the same text.
    auto *body = new QWidget;
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(10, 15, 10, 15);
    auto *line = new InputLine(m_text, m_hint);
    line->setColors(c);
    connect(line, &QLineEdit::textChanged, this, [this](const QString &text) { m_text = text; });
    bodyLayout->addWidget(line);
    m_field = line;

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
