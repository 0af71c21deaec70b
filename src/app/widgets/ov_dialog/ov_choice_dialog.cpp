/*
 * Asks a question with a list of answers and reports which one was pressed. onBuild() places the
 * title, the message and one row per answer in an OvDialog. A press closes the layer with the
 * row's index, and show() awaits that value and turns it into an int.
 */
#include "widgets/ov_dialog/ov_choice_dialog.h"

#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include "widgets/ov_dialog/dialog_utils.h"
#include "widgets/ov_dialog/ov_dialog.h"
#include "widgets/ov_dialog/ov_dialog_button.h"
#include "widgets/ov_dialog/ov_dialog_text.h"
#include "widgets/ov_theme/ov_font_utils.h"

namespace {

// Includes the one-pixel rule, which leaves 47 for the button below it.
constexpr int rowHeight = 48;

// A rule across the top of each answer's row.
class AnswerRow final : public QWidget
{
public:
    AnswerRow(QWidget *button, QColor rule)
        : m_rule(rule)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 1, 0, 0);
        layout->addWidget(button);
        setFixedHeight(rowHeight);
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(QRect(0, 0, width(), 1), m_rule); }

private:
    QColor m_rule;
};

} // namespace

OvChoiceDialog::OvChoiceDialog(QString title, QString message, QStringList answers, bool isDangerLast, QWidget *parent)
    : OvStatelessView(parent)
    , m_title(std::move(title))
    , m_message(std::move(message))
    , m_answers(std::move(answers))
    , m_isDangerLast(isDangerLast)
{
    setObjectName(QStringLiteral("ovChoiceDialog"));
}

QCoro::Task<int> OvChoiceDialog::show()
{
    // The layer may have deleted this dialog by the time the await returns, so no member is used
    // after it.
    const QVariant result = co_await DialogUtils::showCenterDialog(this);
    // toInt() alone would give 0 for a dismissal as well as for the first answer; the validity
    // check keeps them apart.
    co_return result.isValid() ? result.toInt() : -1;
}

QWidget *OvChoiceDialog::onBuild()
{
    const OvBaseTheme c = colors();
    auto *header = new QWidget;
    auto *headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(20, 15, 20, 0);
    headerLayout->addWidget(OvDialogText::label(m_title, OvFontUtils::px(17, 700), c.text33, Qt::AlignCenter, true));

    auto *body = new QWidget;
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(20, 15, 20, 20);
    auto *text = new OvDialogParagraph(m_message, OvFontUtils::scaled(15.5), c.text66, 1.5, Qt::AlignLeft, false);
    text->setObjectName(QStringLiteral("ovChoiceMessage"));
    bodyLayout->addWidget(text);

    auto *footer = new QWidget;
    auto *footerLayout = new QVBoxLayout(footer);
    footerLayout->setContentsMargins(0, 0, 0, 0);
    footerLayout->setSpacing(0);
    const QPointer<OvChoiceDialog> self(this);
    for (qsizetype i = 0; i < m_answers.size(); ++i) {
        // The last row lies on the card's rounded bottom edge, so its pressed fill gets the card's
        // radius there. With three answers that is i = 2; a single answer is also the last one and
        // takes the danger colour if asked.
        const bool last = i == m_answers.size() - 1;
        const QColor color = last && m_isDangerLast ? c.danger : c.text33;
        const OvDialogPaint::Corners corners
            = last ? OvDialogPaint::Corners{0, 0, OvDialog::radius, OvDialog::radius} : OvDialogPaint::Corners{};
        // The index is captured by value because the loop is long over when a press comes; the
        // guard covers a dialog that is already gone.
        auto *button
            = new OvDialogButton(m_answers.at(i), OvFontUtils::scaled(15.5, 500), color, c.hoverF4, corners, [self, i] {
                  if (self)
                      DialogUtils::close(self, int(i));
              });
        button->setObjectName(QStringLiteral("ovChoiceAnswer_%1").arg(i));
        footerLayout->addWidget(new AnswerRow(button, c.borderF4));
    }

    OvDialog::Options options;
    options.header = header;
    options.footer = footer;
    return new OvDialog(body, options);
}
