/*
 * Builds the sheet from four lists of title, icon and tap action, each laid out as a titled grid.
 * The constructor copies the current chapter once, and the actions wrapped by the chapter form of
 * closing() work on that copy, whichever tab is current later. Taps are plain callbacks, so work
 * that returns a task is handed to TaskUtils::fireAndForget with a short label.
 */
#include "pages/editor_page/editor_more_dialog.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include "core/helper/book_helper.h"
#include "core/ui/ui_bridge.h"
#include "core/utils/open_utils.h"
#include "core/utils/task_utils.h"
#include "desktop/name_page_desktop.h"
#include "pages/backup_page/backup_page.h"
#include "pages/book_page/book_logic.h"
#include "pages/book_page/find_bar_logic.h"
#include "pages/book_page/tag_logic.h"
#include "pages/editor_setting_page/editor_bg_dialog.h"
#include "pages/editor_setting_page/editor_font_dialog.h"
#include "pages/editor_setting_page/editor_layout_dialog.h"
#include "pages/editor_setting_page/editor_row_line_dialog.h"
#include "pages/editor_setting_page/editor_setting_controls.h"
#include "pages/editor_setting_page/editor_setting_page.h"
#include "pages/editor_setting_page/editor_theme_dialog.h"
#include "pages/editor_setting_page/quick_input_bar_page.h"
#include "pages/editor_setting_page/words_setting_dialog.h"
#include "pages/history_page/history_page.h"
#include "pages/screen_orientation_page/screen_orientation_page.h"
#include "pages/share_image_page/share_image_page.h"
#include "pages/stat_page/stat_page.h"
#include "widgets/ov_container/ov_container.h"
#include "widgets/ov_dialog/dialog_utils.h"
#include "widgets/ov_flex/ov_flex.h"
#include "widgets/ov_svg/ov_svg.h"
#include "widgets/ov_text/ov_text.h"
#include "widgets/ov_theme/ov_font_utils.h"

namespace {

// The chapter is taken by value because the coroutine still needs it after waiting for the book's
// row. Both are then moved into the image page.
QCoro::Task<> openChapterImage(Article article)
{
    std::optional<Book> book = co_await BookHelper::queryById(article.bookId);
    // A book marked as deleted counts as a missing one: the page still opens, with the chapter and
    // no book.
    if (book && book->isDeleted())
        book.reset();
    ShareImagePage::start(std::move(book), std::move(article));
}

} // namespace

EditorMoreDialog::EditorMoreDialog(BookLogic *bookLogic, QWidget *parent)
    : OvStatelessView(parent)
    , m_bookLogic(bookLogic)
{
    setObjectName(QStringLiteral("editorMoreDialog"));
    setFixedHeight(sheetHeight);
    // Without a book logic or an open tab m_article stays empty, and the entries that need a
    // chapter show a toast instead of acting.
    if (const TagLogic *tag = bookLogic ? bookLogic->curTagLogic().value() : nullptr)
        m_article = tag->articleRow();
}

void EditorMoreDialog::show(BookLogic *bookLogic)
{
    DialogUtils::BottomOptions options;
    options.barrierColor = Qt::transparent;
    options.elevation = 10;
    DialogUtils::showBottomDialog(new EditorMoreDialog(bookLogic), options);
}

// The form for entries that need no chapter; they work with no tab open. A lambda without
// parameters selects this overload and one taking an Article the other, so the signature alone
// decides whether a chapter is required.
std::function<void()> EditorMoreDialog::closing(std::function<void()> action)
{
    return [this, action = std::move(action)] {
        DialogUtils::close(this);
        action();
    };
}

std::function<void()> EditorMoreDialog::closing(std::function<void(const Article &)> action)
{
    return [this, action = std::move(action)] {
        // Copied before the sheet is closed, so the action does not depend on a member of a sheet
        // that is going away.
        const std::optional<Article> article = m_article;
        DialogUtils::close(this);
        // The sheet closes in this case too; the toast takes the place of the action.
        if (!article) {
            UiBridge::toast(BookLogic::noOpenArticle);
            return;
        }
        action(*article);
    };
}

QWidget *EditorMoreDialog::buildItems(const QString &title, const QList<Item> &items)
{
    const OvBaseTheme theme = colors();
    auto *group = new QWidget;
    auto *layout = new QVBoxLayout(group);
    layout->setContentsMargins(16, 0, 16, 12);
    layout->setSpacing(8);
    layout->addWidget(new OvText(title, {.fontSize = 14.5, .color = theme.text33, .fontWeight = 700}));
    auto *grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    // The icon's 25 goes through autoScale and is cut to a whole number, since the same value
    // serves as width and height.
    const int icon = int(OvFontUtils::autoScale(25));
    for (int i = 0; i < items.size(); ++i) {
        const Item &item = items.at(i);
        auto *caption = new OvText(
            item.title, {.fontSize = 13, .color = theme.text33, .maxLines = 1, .textAlign = Qt::AlignHCenter});
        auto *cell = new OvContainer({.child = new OvFlex({new OvSvg(item.icon, theme.text33, icon, icon), caption},
                                          {.direction = OvFlexDirection::Column,
                                              .mainAxis = OvMainAxis::SpaceEvenly,
                                              .crossAxis = OvCrossAxis::Center}),
            .height = cellHeight,
            .onTap = item.onTap});
        // The caption doubles as the object name, so an entry can be found by it as long as the
        // titles stay distinct.
        cell->setObjectName(item.title);
        // Fills row by row: with five columns, item 4 lands in row 0, column 4 and item 5 in row
        // 1, column 0.
        grid->addWidget(cell, i / columns, i % columns);
    }
    // All five columns get the same stretch even when a group has only four entries. The empty
    // fifth column then keeps its share, and the icons line up from group to group.
    for (int c = 0; c < columns; ++c)
        grid->setColumnStretch(c, 1);
    layout->addLayout(grid);
    return group;
}

QWidget *EditorMoreDialog::onBuild()
{
    // The find entry keeps this guarded copy instead of the sheet, so it can still tell after the
    // sheet has closed whether the book's logic exists.
    const QPointer<BookLogic> logic = m_bookLogic;
    const QString svg = QStringLiteral("assets/svgs/editor_menus_%1.svg");
    const QList<Item> common{
        {QStringLiteral("复制标题"), svg.arg(QStringLiteral("copy_title")), closing([](const Article &article) {
             ClipboardUtils::copy(article.name);
             UiBridge::toast(QString::fromUtf8(copied));
         })},
        {QStringLiteral("复制正文"), svg.arg(QStringLiteral("copy_text")), closing([](const Article &article) {
             // The text is the one in the row copied when the sheet was made; nothing is read
             // again on the tap.
             ClipboardUtils::copy(article.text);
             UiBridge::toast(QString::fromUtf8(copied));
         })},
        {QStringLiteral("查找替换"), svg.arg(QStringLiteral("find_replace")), closing([logic](const Article &) {
             // The chapter argument is unused, but this form of closing() is what keeps the find
             // bar from being opened with no chapter to search.
             if (logic)
                 logic->findBarLogic()->show();
         })},
        {QStringLiteral("屏幕方向"), svg.arg(QStringLiteral("orientation")),
            closing([] { ScreenOrientationPage::start(); })},
    };
    const QList<Item> tools{
        {QStringLiteral("起名助手"), svg.arg(QStringLiteral("name")),
            closing([] { TaskUtils::fireAndForget(NamePage::start(), QStringLiteral("name generator")); })},
        {QStringLiteral("字数统计"), svg.arg(QStringLiteral("stat")), closing([] { StatPage::start(); })},
        {QStringLiteral("历史版本"), svg.arg(QStringLiteral("history")), closing([](const Article &article) {
             TaskUtils::fireAndForget(HistoryPage::start(article.id), QStringLiteral("chapter history"));
         })},
        {QStringLiteral("长图分享"), svg.arg(QStringLiteral("image")), closing([](const Article &article) {
             // The book's row has to be read first, so the page opens some time after the sheet
             // was told to close.
             TaskUtils::fireAndForget(openChapterImage(article), QStringLiteral("chapter image"));
         })},
    };
    // These are not wrapped in closing(), so they neither close the sheet nor check for a chapter.
    const QList<Item> look{
        {QStringLiteral("主题"), svg.arg(QStringLiteral("theme")), [] { EditorThemeDialog::show(); }},
        {QStringLiteral("背景"), svg.arg(QStringLiteral("background")), [] { EditorBgDialog::show(); }},
        {QStringLiteral("字体"), svg.arg(QStringLiteral("font")), [] { (new EditorFontDialog)->show(); }},
        {QStringLiteral("页面布局"), svg.arg(QStringLiteral("layout")), [] { (new EditorLayoutDialog)->show(); }},
        {QStringLiteral("行间线"), svg.arg(QStringLiteral("line")), [] { (new EditorRowLineDialog)->show(); }},
    };
    const QList<Item> settings{
        {QStringLiteral("排版设置"), svg.arg(QStringLiteral("compose")),
            closing([] { EditorSettingPage::start(EditorSettingType::Compose); })},
        {QStringLiteral("字数设置"), svg.arg(QStringLiteral("words")), closing([](const Article &article) {
             // The one entry of this group that needs a chapter: its sheet is built from the
             // copied row.
             TaskUtils::fireAndForget((new WordsSettingDialog(article))->show(), QStringLiteral("word-count sheet"));
         })},
        {QStringLiteral("快捷输入栏"), svg.arg(QStringLiteral("quick_input")),
            closing([] { QuickInputBarPage::start(); })},
        {QStringLiteral("同步备份"), svg.arg(QStringLiteral("sync")), closing([] { BackupPage::start(); })},
        {QStringLiteral("更多设置"), svg.arg(QStringLiteral("other")), closing([] { EditorSettingPage::start(); })},
    };

    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildItems(QStringLiteral("常用"), common));
    layout->addWidget(buildItems(QStringLiteral("工具"), tools));
    layout->addWidget(buildItems(QStringLiteral("外观"), look));
    layout->addWidget(buildItems(QStringLiteral("设置"), settings));
    // Takes up any height left over, so the groups keep their own height at the top instead of
    // being spread apart.
    layout->addStretch(1);

    // The sheet has no heading text: an empty strip of 20 pixels is passed along with the groups
    // instead.
    auto *blank = new QWidget;
    blank->setFixedHeight(20);
    return EditorSettingControls::titledScroll(blank, column);
}
