/*
 * Builds one placeholder widget, a centred title over a fixed message, and wraps it in a dialog
 * when asked. open() starts show() without waiting, show() awaits a centred NotYetDialog, and that
 * dialog's onBuild() puts a NotYetPage under a title bar. The title is the only state; dialog and
 * page each hold it, so it appears in the bar and again on the page.
 */
#include "desktop/not_yet_page.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include "core/utils/task_utils.h"
#include "widgets/ov_dialog/dialog_utils.h"
#include "widgets/ov_dialog/ov_dialog.h"
#include "widgets/ov_dialog/ov_dialog_title_bar_desktop.h"
#include "widgets/ov_text/ov_text.h"

namespace {

// The dialog form: the desktop title bar over the page.
class NotYetDialog final : public OvStatelessView
{
public:
    explicit NotYetDialog(QString title)
        : m_title(std::move(title))
    {
        setObjectName(QStringLiteral("notYetDialog"));
    }

protected:
    QWidget *onBuild() override
    {
        auto *body = new QWidget;
        auto *layout = new QVBoxLayout(body);
        layout->setContentsMargins(0, 30, 0, 30);
        // m_title is copied, not moved, because the header below still needs it.
        layout->addWidget(new NotYetPage(m_title));
        OvDialogOptions options;
        options.header = new OvDialogTitleBarDesktop(m_title);
        options.width = 360;
        auto *dialog = new OvDialog(body, options);
        // Two short lines never need to scroll.
        dialog->scrollArea()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        return dialog;
    }

private:
    QString m_title;
};

} // namespace

NotYetPage::NotYetPage(QString title, QWidget *parent)
    : OvStatelessView(parent)
    , m_title(std::move(title))
{
    setObjectName(QStringLiteral("notYetPage"));
}

QCoro::Task<> NotYetPage::show(QString title)
{
    co_await DialogUtils::showCenterDialog(new NotYetDialog(std::move(title)));
}

void NotYetPage::open(const QString &title)
{
    // show() takes the title by value, so the task has its own copy and does not depend on the
    // caller's string after open() returns.
    TaskUtils::fireAndForget(show(title), QStringLiteral("not yet page"));
}

QWidget *NotYetPage::onBuild()
{
    const OvBaseTheme c = colors();
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(10);
    // This stretch and the equal one at the end share the spare height, which keeps the two texts
    // vertically centred when the page is taller than they are.
    layout->addStretch(1);
    OvTextOptions titleOptions;
    titleOptions.fontSize = 16;
    titleOptions.fontWeight = 700;
    titleOptions.color = c.text33;
    titleOptions.textAlign = Qt::AlignHCenter;
    auto *title = new OvText(m_title, titleOptions);
    title->setObjectName(QStringLiteral("notYetTitle"));
    layout->addWidget(title);
    OvTextOptions lineOptions;
    lineOptions.fontSize = 13.5;
    lineOptions.color = c.text99;
    lineOptions.textAlign = Qt::AlignHCenter;
    // The constant is a plain char array with Chinese text in UTF-8; a Latin-1 conversion would
    // garble it.
    auto *line = new OvText(QString::fromUtf8(message), lineOptions);
    line->setObjectName(QStringLiteral("notYetMessage"));
    layout->addWidget(line);
    layout->addStretch(1);
    return column;
}
