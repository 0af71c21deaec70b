// Scenes of the dialog layers, the dialog parts and the stock dialogs, each over a page so the barrier shows.

#include <QAbstractAnimation>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/utils/task_utils.h"
#include "gallery.h"
#include "widgets/ov_dialog/dialog_utils.h"
#include "widgets/ov_dialog/ov_blur_dialog.h"
#include "widgets/ov_dialog/ov_confirm_dialog.h"
#include "widgets/ov_dialog/ov_dialog.h"
#include "widgets/ov_dialog/ov_dialog_button.h"
#include "widgets/ov_dialog/ov_dialog_cancel.h"
#include "widgets/ov_dialog/ov_dialog_item_circle.h"
#include "widgets/ov_dialog/ov_dialog_title.h"
#include "widgets/ov_dialog/ov_dialog_title_bar_desktop.h"
#include "widgets/ov_dialog/ov_input_dialog.h"
#include "widgets/ov_dialog/ov_list_dialog.h"
#include "widgets/ov_dialog/ov_loading_dialog.h"
#include "widgets/ov_dialog/ov_message_dialog.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_theme/ov_font_utils.h"
#include "widgets/ov_theme/ov_theme_utils.h"

namespace {

// A page of text on the page colour, for the barrier to lie over.
QWidget *page()
{
    // One copy of the theme serves both the page and its labels, so their colours belong together.
    const OvBaseTheme c = OvThemeUtils::appTheme().value();
    auto *page = new QWidget;
    page->setAutoFillBackground(true);
    QPalette p = page->palette();
    p.setColor(QPalette::Window, c.pageF7);
    page->setPalette(p);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(32, 28, 32, 28);
    const QStringList lines{
        QStringLiteral("第一卷　江上"),
        QStringLiteral("　　夜色压着江面，船头的灯一点一点亮起来。"),
        QStringLiteral("　　他把稿纸摊在膝上，写下第一行字，又划掉，再写。"),
        QStringLiteral("　　风从芦苇里穿过去，远处有人在唱一支很老的歌。"),
    };
    for (const QString &line : lines) {
        auto *label = new QLabel(line);
        // Keeps QLabel from guessing whether the text is rich text.
        label->setTextFormat(Qt::PlainText);
        label->setFont(OvFontUtils::scaled(18));
        QPalette lp = label->palette();
        lp.setColor(QPalette::WindowText, c.text33);
        label->setPalette(lp);
        layout->addWidget(label);
    }
    auto *block = new QLabel(QStringLiteral("书架"));
    block->setAlignment(Qt::AlignCenter);
    block->setFixedSize(220, 120);
    // The block has fixed colours, unlike the rest of the page, so it looks the same under either
    // theme.
    block->setStyleSheet(QStringLiteral("background: #4481FC; color: white; font-size: 28px;"));
    layout->addWidget(block);
    layout->addStretch(1);
    return page;
}

// Builds one row for the list dialog, which gets this function as a pointer. The lambda captures
// the number by value, so a later click does not depend on the reference still being valid. For 7
// the row reads "最近7天", and a click closes the dialog with 7 as its result.
QWidget *sheetRow(OvListDialog<int> *dialog, const int &days)
{
    const OvBaseTheme c = OvThemeUtils::appTheme().value();
    auto *row = new OvDialogButton(QStringLiteral("最近%1天").arg(days), OvFontUtils::scaled(15.5), c.text33, c.hoverF4,
        {}, [dialog, days] { dialog->close(days); });
    row->setFixedHeight(50);
    return row;
}

// The scene never waits for its dialog; a failure is still reported.
void open(QCoro::Task<QVariant> task)
{
    TaskUtils::fireAndForget(std::move(task), QStringLiteral("gallery dialog"));
}

} // namespace

GALLERY_SCENE(confirm_dialog, 900, 600)
{
    frame.navigator->pushPage(page());
    OvConfirmDialog::Options options;
    options.confirmButton = QStringLiteral("删除");
    options.isDanger = true;
    // The callback gets the dialog itself and must close it; the true it passes is the dialog's
    // result.
    auto *dialog = new OvConfirmDialog(
        QStringLiteral("删除作品"), QStringLiteral("删除后作品将移入回收站，30天内可恢复。确定删除《江上》吗？"),
        [](OvConfirmDialog *d) { d->close(true); }, options);
    open(dialog->show());
}

GALLERY_SCENE(confirm_dialog_long, 900, 600)
{
    frame.navigator->pushPage(page());
    QStringList lines;
    // Forty numbered lines joined by line breaks: even at 15 pixels a line they would need the
    // scene's whole height of 600, so the dialog has more text than it can show at once.
    for (int i = 0; i < 40; ++i)
        lines << QStringLiteral("第%1条：同步时发现这一章在两台设备上都改过，保留哪一份由你决定。").arg(i + 1);
    // No options are passed here, so the dialog keeps its default button and style, unlike the
    // scene above.
    auto *dialog = new OvConfirmDialog(
        QStringLiteral("同步冲突"), lines.join(QLatin1Char('\n')), [](OvConfirmDialog *d) { d->close(true); });
    open(dialog->show());
}

GALLERY_SCENE(message_dialog, 900, 600)
{
    frame.navigator->pushPage(page());
    OvMessageDialog::Options options;
    options.button = QStringLiteral("好的");
    // This dialog has its own show() that returns the task; the input dialogs below are handed to
    // DialogUtils::showCenterDialog instead.
    open((new OvMessageDialog(QStringLiteral("正在申请解除"),
              QStringLiteral("　　密码将在23小时59分59秒后自动解除，若您在此期间输入了正确的密码，该申请将会终止。"),
              options))
             ->show());
}

GALLERY_SCENE(input_dialog, 900, 600)
{
    frame.navigator->pushPage(page());
    OvInputDialog::Options options;
    options.text = QStringLiteral("第二卷　山中");
    // The callback ignores the typed text and closes without a result, so confirming renames
    // nothing.
    open(DialogUtils::showCenterDialog(new OvInputDialog(
        QStringLiteral("请输入卷名"), [](OvInputDialog *d, const QString &) { d->close(); }, QStringLiteral("重命名卷"),
        options)));
}

GALLERY_SCENE(input_dialog_empty, 900, 600)
{
    frame.navigator->pushPage(page());
    // Leaves the options out, so no starting text is given, in contrast to the scene before.
    open(DialogUtils::showCenterDialog(new OvInputDialog(
        QStringLiteral("请输入章节名"), [](OvInputDialog *d, const QString &) { d->close(); },
        QStringLiteral("新建章节"))));
}

GALLERY_SCENE(loading_dialog, 900, 600)
{
    frame.navigator->pushPage(page());
    // Built on the frame's window and shown directly, so there is no task here to pass to open().
    auto *loading = new OvLoadingDialog({QStringLiteral("正在同步……")}, frame.window);
    loading->show();
}

GALLERY_SCENE(dialog_title_bar_desktop, 900, 600)
{
    frame.navigator->pushPage(page());
    auto *body = new QLabel(QStringLiteral("桌面对话框的标题栏：居中的标题和右侧的关闭按钮。"));
    body->setTextFormat(Qt::PlainText);
    body->setContentsMargins(24, 24, 24, 24);
    // The label would otherwise take just the height of its text; the fixed height gives the title
    // bar a body of some size to sit on.
    body->setFixedHeight(180);
    QPalette p = body->palette();
    p.setColor(QPalette::WindowText, OvThemeUtils::appTheme().value().text66);
    body->setPalette(p);
    OvDialog::Options options;
    // The title bar goes in through the options, while the body is the dialog's content; both have
    // to exist before the OvDialog is made.
    options.header = new OvDialogTitleBarDesktop(QStringLiteral("字数统计"));
    options.width = 600;
    open(DialogUtils::showCenterDialog(new OvDialog(body, options)));
}

GALLERY_SCENE(list_dialog, 900, 600)
{
    frame.navigator->pushPage(page());
    // The element type is written out because the template argument settles what the braced
    // numbers and sheetRow's parameters are. Each number is turned into a row by sheetRow.
    open((new OvListDialog<int>(QStringLiteral("选择时间段"), {7, 30, 100}, &sheetRow))->show());
    // Called after show(), since the sheet's opening animation cannot be finished before it has
    // begun.
    Gallery::finishAnimations(frame.window);
}

GALLERY_SCENE(action_sheet, 900, 600)
{
    frame.navigator->pushPage(page());
    auto *sheet = new QWidget;
    auto *column = new QVBoxLayout(sheet);
    // The column has no side margins, so the cancel row can span the full width; the row of
    // circles sets its own margins of 30.
    column->setContentsMargins(0, 22, 0, 0);
    auto *grid = new QHBoxLayout;
    grid->setContentsMargins(30, 0, 30, 16);
    grid->addWidget(new OvDialogItemCircle(
        QStringLiteral("同步"), QStringLiteral("assets/icons/ic_common_sync.svg"), false, [] {}));
    grid->addWidget(new OvDialogItemCircle(
        QStringLiteral("返回"), QStringLiteral("assets/icons/ic_common_back.svg"), false, [] {}));
    grid->addWidget(new OvDialogItemCircle(
        QStringLiteral("删除"), QStringLiteral("assets/icons/ic_window_close.svg"), true, [] {}));
    column->addLayout(grid);
    // The sheet's content widget is also the handle for closing it. The button becomes a child of
    // the sheet, so the captured pointer stays valid for as long as the button exists.
    column->addWidget(new OvDialogCancel([sheet] { DialogUtils::close(sheet); }));
    DialogUtils::showBottomDialog(sheet);
    Gallery::finishAnimations(frame.window);
}

GALLERY_SCENE(sheet_forced_dark, 900, 600)
{
    frame.navigator->pushPage(page());
    auto *sheet = new QWidget;
    auto *column = new QVBoxLayout(sheet);
    column->setContentsMargins(0, 22, 0, 0);
    column->addWidget(new OvDialogTitle(QStringLiteral("目录")));
    auto *note = new QLabel(QStringLiteral("阅读模式下目录总是深色。"));
    note->setContentsMargins(16, 0, 16, 16);
    note->setTextFormat(Qt::PlainText);
    QPalette p = note->palette();
    // Taken from the dark theme directly, not from appTheme(): the sheet is forced dark below, and
    // under a light app theme the app's text colour would be dark on dark.
    p.setColor(QPalette::WindowText, OvDarkTheme().text66);
    note->setPalette(p);
    column->addWidget(note);
    DialogUtils::BottomOptions options;
    // Has to be set in the options before the sheet is shown. It does not recolour the note, whose
    // palette was filled by hand above.
    options.forceDarkTheme = true;
    options.elevation = 10;
    options.isScrollControlled = true;
    DialogUtils::showBottomDialog(sheet, options);
    Gallery::finishAnimations(frame.window);
}

GALLERY_SCENE(blur_popup, 900, 600)
{
    frame.navigator->pushPage(page());
    open(OvBlurDialog::showBlurPopup(
        frame.navigator,
        [] {
            // The popup's content is made inside this function, which captures nothing and so
            // reads the theme itself. The holder fills the space around the card and paints no
            // background of its own.
            auto *holder = new QWidget;
            auto *layout = new QVBoxLayout(holder);
            auto *card = new QLabel(QStringLiteral("分组：长篇"));
            card->setAlignment(Qt::AlignCenter);
            card->setFixedSize(360, 240);
            // Mouse events the label does not handle stop here instead of passing on to the
            // holder, so a click on the card does not count as a click beside it.
            card->setAttribute(Qt::WA_NoMousePropagation);
            card->setAutoFillBackground(true);
            QPalette p = card->palette();
            p.setColor(QPalette::Window, OvThemeUtils::appTheme().value().cardFF);
            p.setColor(QPalette::WindowText, OvThemeUtils::appTheme().value().text33);
            card->setPalette(p);
            // The alignment keeps the card at its fixed size in the middle of the holder, however
            // large the holder gets.
            layout->addWidget(card, 0, Qt::AlignCenter);
            return holder;
        },
        5));
    Gallery::finishAnimations(frame.window);
}
