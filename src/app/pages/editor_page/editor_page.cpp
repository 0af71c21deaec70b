/*
 * Opens the phone editing screen on a chapter and stacks its parts in one column over a background
 * that fills the page. start() checks the chapter and its book, opens the tab in the shared
 * BookLogic and then pushes the page, which looks up that logic itself. Tabs and find bar state
 * live in the logic, so the page holds it by a guarded pointer and tests it before use. Most parts
 * are regions that rebuild on their own when a watched value changes, while the keyboard only
 * moves the column's bottom margin.
 */
#include "pages/editor_page/editor_page.h"

#include <QVBoxLayout>

#include "core/helper/article_helper.h"
#include "core/helper/book_helper.h"
#include "core/logic/logic_utils.h"
#include "core/services/bar_utils.h"
#include "core/services/keyboard_utils.h"
#include "core/setting/setting_utils.h"
#include "core/ui/ui_bridge.h"
#include "core/utils/editor_theme_utils.h"
#include "core/utils/task_utils.h"
#include "desktop/editor_page_desktop_tab_views.h"
#include "pages/book_page/book_logic.h"
#include "pages/book_page/find_bar_logic.h"
#include "pages/book_page/tag_logic.h"
#include "pages/catalog_view/catalog_logic.h"
#include "pages/editor_page/editor_bg.h"
#include "pages/editor_page/editor_bottom_info_bar.h"
#include "pages/editor_page/editor_more_dialog.h"
#include "pages/editor_page/editor_page_look.h"
#include "pages/editor_page/editor_tab_bar.h"
#include "pages/editor_page/find_replace_bar.h"
#include "pages/editor_page/quick_input_bar.h"
#include "pages/editor_setting_page/words_setting_dialog.h"
#include "pages/reader_page/reader_function_view.h"
#include "pages/reader_page/reader_logic.h"
#include "pages/reader_page/reader_page.h"
#include "pages/reader_page/reader_pager.h"
#include "widgets/ov_container/ov_container.h"
#include "widgets/ov_flex/ov_flex.h"
#include "widgets/ov_navigator/app.h"
#include "widgets/ov_navigator/navigator_key.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_page/ov_page.h"
#include "widgets/ov_svg/ov_svg.h"
#include "widgets/ov_text/ov_text.h"
#include "widgets/ov_text_field/ov_text_field.h"
#include "widgets/ov_title_bar/ov_status_bar.h"
#include "widgets/ov_title_bar/ov_title_bar_sync_menu.h"
#include "widgets/ov_view/ov_obx.h"

const QString EditorPage::noBookOpen = QStringLiteral("未打开作品");
const QString EditorPage::articleMissing = QStringLiteral("文章不存在");

EditorPage::EditorPage(QWidget *parent)
    : OvStatefulView(parent)
    , m_bookLogic(LogicUtils::find<BookLogic>())
{
    setObjectName(QStringLiteral("editorPage"));
    m_sysBar.setFullScreen(false);
    m_sysBar.setBarBrightness(getStatusBarBrightness(), getNavBarBrightness());
    // Behind everything: the bars are transparent over it.
    m_background = new EditorBg(this);
    m_background->setObjectName(QStringLiteral("editorBg"));
    m_background->lower();
    // After a replacement in the whole book the tabs would show texts that are no longer the stored ones.
    if (m_bookLogic) {
        // Queued, so the page goes back from the event loop and not in the middle of the code that
        // emitted the signal. A page destroyed before that simply never gets the call. This way
        // out does not ask about unstored text, unlike leaveAsked.
        connect(
            m_bookLogic, &BookLogic::closeRequested, this, [this] { OvNavigator::back(this); }, Qt::QueuedConnection);
    }
}

// Takes a guarded pointer because the page may be destroyed while the question is open.
QCoro::Task<> EditorPage::leaveAsked(QPointer<EditorPage> self)
{
    // A chapter whose text is not stored closes only as the writer chooses.
    const QPointer<BookLogic> logic = self ? self->m_bookLogic : nullptr;
    // Without a logic there is nothing to ask, and the page goes back at once. An answer of false
    // leaves everything as it is.
    if (logic && !co_await logic->mayCloseEditor())
        co_return;
    // Tested again, since the wait above may have outlasted the page.
    if (self)
        OvNavigator::back(self);
}

QCoro::Task<> EditorPage::start(QString articleId)
{
    // Tested before any row is read, so a call without an open book ends without touching the
    // database.
    if (!LogicUtils::find<BookLogic>()) {
        UiBridge::toast(noBookOpen);
        co_return;
    }
    const std::optional<Article> article = co_await ArticleHelper::queryById(articleId);
    // A chapter that is only marked as deleted is refused like one whose row is gone.
    if (!article || article->isDeleted()) {
        UiBridge::toast(articleMissing);
        co_return;
    }
    const std::optional<Book> book = co_await BookHelper::queryById(article->bookId);
    // The open book may have closed while the rows were read.
    const QPointer<BookLogic> logic = LogicUtils::find<BookLogic>();
    if (!logic) {
        UiBridge::toast(noBookOpen);
        co_return;
    }
    // The chapter must belong to the book that is open now. One from another book would become a
    // tab in the wrong logic, so it gets the same message as a missing chapter.
    if (!book || book->isDeleted() || book->id != logic->bookId()) {
        UiBridge::toast(articleMissing);
        co_return;
    }
    // Looked up before the tab is opened, so a missing navigator does not leave a tab without a
    // page to show it.
    OvNavigator *navigator = App::navigatorKey()->currentState();
    if (!navigator)
        co_return;
    // The tab comes first, so the page already finds it when it is built. Nothing is awaited
    // between the last check of the logic and here, so the logic cannot go away in between.
    logic->openTabPage(*article, true);
    navigator->pushPage(new EditorPage);
}

Brightness EditorPage::getNavBarBrightness()
{
    // A luminance above the threshold means pale text, which gives light; one equal to the
    // threshold or below it gives dark.
    return EditorPageLook::fontLuminance() > brightFontLuminance ? Brightness::light : Brightness::dark;
}

Brightness EditorPage::getStatusBarBrightness()
{
    if (EditorPageLook::fontLuminance() > brightFontLuminance)
        return Brightness::light;
    // With dark text the title bar setting decides. A transparent strip lies over the page's
    // background and takes dark, as the navigation bar does; a strip filled with the theme colour
    // takes light.
    return SettingUtils::editorLayoutTransparentTitleBar().getValue() ? Brightness::dark : Brightness::light;
}

void EditorPage::onDispose()
{
    // The visibility belongs to the book's logic and not to the page, so without this the next
    // page on the same logic would start with the find bar open.
    if (m_bookLogic)
        m_bookLogic->findBarLogic()->hide();
}

void EditorPage::resizeEvent(QResizeEvent *event)
{
    OvStatefulView::resizeEvent(event);
    // The background is in no layout, since it lies under the column, so its size has to be set by
    // hand on each resize.
    if (m_background)
        m_background->setGeometry(rect());
}

QWidget *EditorPage::onBuild()
{
    m_column = new QWidget;
    m_column->setObjectName(QStringLiteral("editorColumn"));
    auto *layout = new QVBoxLayout(m_column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildStatusStrip());
    layout->addWidget(buildTitleBar());
    const QPointer<BookLogic> logic = m_bookLogic;
    // The strip appears from the second open tab on and goes again at one.
    layout->addWidget(new OvObx([logic](OvObx &obx) -> QWidget * {
        if (!logic || obx.watch(logic->tagLogics()).size() < 2)
            return nullptr;
        return new EditorTabBar(logic);
    }));
    m_tabViews = new EditorPageDesktopTabViews(m_bookLogic);
    m_tabViews->setPlaceholderColor(EditorThemeUtils::editorFontColor());
    // The only stretched entry: the tab views take whatever height the bars around them leave,
    // growing and shrinking as those appear and go.
    layout->addWidget(m_tabViews, 1);
    layout->addWidget(new EditorBottomInfoBar(m_bookLogic));
    layout->addWidget(new FindReplaceBar(m_bookLogic));
    layout->addWidget(buildBottomSpacer());
    layout->addWidget(new QuickInputBar);

    // Tied to the column and not the page, so a later build that replaces the column drops these
    // connections with it. State and height are both followed because either can change without
    // the other.
    connect(&KeyboardUtils::state(), &ObservableBase::changed, m_column, [this] { applyKeyboardInset(); });
    connect(&KeyboardUtils::height(), &ObservableBase::changed, m_column, [this] { applyKeyboardInset(); });
    // The signals report only changes, so a keyboard that is already up when the page is built
    // needs this first call.
    applyKeyboardInset();

    // Resizing for the keyboard is turned off because applyKeyboardInset already lifts the column;
    // both together would lift it twice. The transparent colour lets the background show through.
    return new OvPage(m_column,
        {.resizeToAvoidBottomInset = false,
            .backgroundColor = QColor(Qt::transparent),
            .fitNavBar = true,
            .sysBarController = &m_sysBar});
}

void EditorPage::applyKeyboardInset()
{
    if (!m_column)
        return;
    // Only showSoftKeyboard lifts the column, by the height rounded to whole pixels: 300.4 becomes
    // 300. Every other state sets the margin back to 0.
    const bool soft = KeyboardUtils::state().value() == KeyboardState::showSoftKeyboard;
    m_column->layout()->setContentsMargins(0, 0, 0, soft ? qRound(KeyboardUtils::height().value()) : 0);
}

QWidget *EditorPage::buildStatusStrip()
{
    return new OvObx([this](OvObx &obx) -> QWidget * {
        EditorPageLook::watch(obx);
        const bool transparent = obx.watch(SettingUtils::editorLayoutTransparentTitleBar().observable());
        // Set again here because both values depend on the text colour and the title bar setting,
        // which this region watches; the constructor's call covers only the state at opening.
        m_sysBar.setBarBrightness(getStatusBarBrightness(), getNavBarBrightness());
        m_sysBar.setSystemBars();
        return new OvContainer({.child = new OvStatusBar,
            .height = qRound(BarUtils::getStatusBarHeight()),
            .color = transparent ? QColor(Qt::transparent) : obx.colors().theme});
    });
}

QWidget *EditorPage::buildTitleBarIcon(const QColor &c, const QString &icon, std::function<void()> onTap)
{
    // Each icon gives up 2 pixels when the sync button is shown, so the six of them take 204
    // instead of 216 and leave 12 for it. The setting is read without watching, as the region in
    // buildTitleBar watches it and makes the icons again.
    const int width = SettingUtils::showEditorSyncButton().getValue() ? 34 : 36;
    auto *button = new OvContainer({.child = new OvSvg(icon, c, iconSize, iconSize),
        .width = width,
        .height = titleBarHeight,
        .alignment = Qt::AlignCenter,
        .onTap = std::move(onTap)});
    // The icon's path serves as object name, which tells the buttons apart because each uses a
    // different picture.
    button->setObjectName(icon);
    return button;
}

QWidget *EditorPage::buildTitleBar()
{
    auto *bar = new OvObx([this](OvObx &obx) -> QWidget * {
        EditorPageLook::watch(obx);
        const bool transparent = obx.watch(SettingUtils::editorLayoutTransparentTitleBar().observable());
        const bool sync = obx.watch(SettingUtils::showEditorSyncButton().observable());
        const OvBaseTheme theme = obx.colors();
        // Must match the fill chosen at the end of this region: the editor's text colour over a
        // transparent bar, the theme's title text colour over the theme colour.
        const QColor c = transparent ? EditorThemeUtils::editorFontColor() : theme.titleBarText;
        // The tap actions hold guarded pointers and do nothing once the page or the logic is gone.
        const QPointer<EditorPage> self(this);
        const QPointer<BookLogic> logic = m_bookLogic;

        auto *back = new OvContainer(
            {.child = new OvSvg(QStringLiteral("assets/icons/ic_common_back.png"), c, iconSize, iconSize),
                .width = backButtonSize,
                .height = backButtonSize,
                .alignment = Qt::AlignCenter,
                .onTap = [self] {
                    if (self)
                        TaskUtils::fireAndForget(leaveAsked(self), QStringLiteral("leaving the editor"));
                }});
        back->setObjectName(QStringLiteral("editorBack"));
        auto *spacer = new QWidget;
        // Takes the free width, which pushes the word count and the icons to the right edge.
        OvFlex::setFlex(spacer, 1);
        QList<QWidget *> items{back, spacer, buildWordsLabel(c)};
        if (sync)
            items.append(new OvTitleBarSyncMenu(c));
        items.append(buildTitleBarIcon(c, QStringLiteral("assets/icons/ic_common_reader.png"), [self] {
            if (self)
                self->openReader();
        }));
        items.append(buildTitleBarIcon(c, QStringLiteral("assets/icons/ic_common_compose.png"), [logic] {
            if (logic)
                logic->smartCompose();
        }));
        items.append(buildTitleBarIcon(c, QStringLiteral("assets/icons/ic_common_undo.png"), [logic] {
            if (logic)
                logic->undo();
        }));
        items.append(buildTitleBarIcon(c, QStringLiteral("assets/icons/ic_common_redo.png"), [logic] {
            if (logic)
                logic->redo();
        }));
        items.append(buildTitleBarIcon(c, QStringLiteral("assets/svgs/editor_catalog.svg"), [logic] {
            if (logic)
                logic->editorCatalogLogic()->showDialog();
        }));
        items.append(buildTitleBarIcon(c, QStringLiteral("assets/icons/ic_common_more_vertical.png"), [logic] {
            if (logic)
                EditorMoreDialog::show(logic);
        }));
        return new OvContainer({.child = new OvFlex(items, {.padding = QMargins(0, 0, 4, 0)}),
            .height = titleBarHeight,
            .color = transparent ? QColor(Qt::transparent) : theme.theme});
    });
    bar->setObjectName(QStringLiteral("editorPhoneTitleBar"));
    return bar;
}

QWidget *EditorPage::buildWordsLabel(const QColor &c)
{
    const QPointer<EditorPage> self(this);
    const QPointer<BookLogic> logic = m_bookLogic;
    // The colour is captured by value and does not change within this region; a new colour
    // rebuilds the title bar, which makes a new label.
    auto *label = new OvObx([self, logic, c](OvObx &obx) -> QWidget * {
        // The tab is watched before anything inside it, so switching tabs moves the label to the
        // new chapter. With no tab the text is empty.
        TagLogic *tag = logic ? obx.watch(logic->curTagLogic()) : nullptr;
        QString text;
        if (tag) {
            // The label reads these; the region follows each of them.
            obx.watch(SettingUtils::isOnlyTextMode().observable());
            obx.watch(tag->article());
            obx.watch(tag->selectWordsBean());
            text = tag->getWordsNumShow();
        }
        return new OvText(text,
            {.fontSize = 13.5,
                .color = c,
                .maxLines = 1,
                .letterSpacing = 0.1,
                .boxHeight = titleBarHeight,
                .padding = QMargins(4, 0, 4, 0),
                .alignment = Qt::AlignCenter,
                .onTap = [self] {
                    if (self)
                        self->openWordsSheet();
                }});
    });
    label->setObjectName(QStringLiteral("editorWordCount"));
    return label;
}

void EditorPage::openWordsSheet()
{
    // Read at the moment of the tap and not kept from the build, so the sheet gets the chapter of
    // the tab that is current now.
    TagLogic *tag = m_bookLogic ? m_bookLogic->curTagLogic().value() : nullptr;
    if (!tag) {
        UiBridge::toast(BookLogic::noOpenArticle);
        return;
    }
    // The sheet gets the chapter's row and not the tab, so it does not rely on the tab staying
    // open.
    TaskUtils::fireAndForget((new WordsSettingDialog(tag->articleRow()))->show(), QStringLiteral("word-count sheet"));
}

void EditorPage::openReader()
{
    TagLogic *tag = m_bookLogic ? m_bookLogic->curTagLogic().value() : nullptr;
    if (!tag) {
        UiBridge::toast(BookLogic::noOpenArticle);
        return;
    }
    // The reading mode reads the chapter again and refuses one that has gone meanwhile.
    TaskUtils::fireAndForget(ReaderPage::start(tag->articleRow()), QStringLiteral("open the reading mode"));
}

QWidget *EditorPage::buildBottomSpacer()
{
    const QPointer<BookLogic> logic = m_bookLogic;
    return new OvObx([logic](OvObx &obx) -> QWidget * {
        // No gap is left above the quick input bar while a keyboard is up. The values below are
        // not watched then, but hiding the keyboard rebuilds this region and reads them.
        if (obx.watch(KeyboardUtils::state()) != KeyboardState::hide)
            return nullptr;
        const bool info = obx.watch(SettingUtils::editorLayoutBottomInfoBar().observable());
        // Read before the test and not inside it, so the region follows the find bar even while
        // the info bar setting alone already calls for the spacer.
        const bool findBar = logic && obx.watch(logic->findBarLogic()->isVisible());
        // The gap belongs under the info bar or the find bar; with the setting off and the find
        // bar hidden nothing is added.
        if (!info && !findBar)
            return nullptr;
        auto *blank = new QWidget;
        blank->setObjectName(QStringLiteral("editorBottomSpacer"));
        blank->setFixedHeight(qRound(BarUtils::getNavBarHeightSmall()));
        return blank;
    });
}
