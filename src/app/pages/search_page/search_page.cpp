/*
 * Searches all books or one given book and opens what is found. The title bar holds the field, and
 * onTapSearch hands its text to SearchPageLogic; the body watches that logic and shows either the
 * search history or the grouped hits. A tapped hit goes to openBook, openVolume or openArticle,
 * which lead to the book page and, for volumes and articles, on to the exact place. Those two
 * differ by mode: a global search starts a book page, while a search within one book closes the
 * dialog and works on the book logic already registered.
 */
#include "pages/search_page/search_page.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <qcoro/qcorotimer.h>

#include "core/helper/article_helper.h"
#include "core/helper/book_helper.h"
#include "core/logic/logic_utils.h"
#include "core/ui/ui_bridge.h"
#include "core/utils/span_utils.h"
#include "core/utils/task_utils.h"
#include "pages/book_page/book_logic.h"
#include "pages/book_page/book_page.h"
#include "pages/book_page/find_bar_logic.h"
#include "pages/book_page/tag_logic.h"
#include "pages/catalog_view/catalog_logic.h"
#include "pages/search_page/search_page_logic.h"
#include "pages/search_page/span_label.h"
#include "widgets/ov_container/ov_container.h"
#include "widgets/ov_dialog/dialog_utils.h"
#include "widgets/ov_dialog/ov_dialog.h"
#include "widgets/ov_image/ov_image.h"
#include "widgets/ov_text/ov_text.h"
#include "widgets/ov_text_field/ov_text_editing_controller.h"
#include "widgets/ov_text_field/ov_text_field.h"
#include "widgets/ov_theme/ov_font_utils.h"
#include "widgets/ov_title_bar/ov_title_bar_text_menu.h"
#include "widgets/ov_view/ov_obx.h"

namespace {

// How long to wait after a book page is started or the dialog is closed before looking for the
// book's logic.
constexpr int openWaitMs = 200;
constexpr int chipGap = 16;

// The history chips in rows that wrap, chipGap apart in both directions.
class SearchChips final : public QWidget
{
public:
    explicit SearchChips(QList<QWidget *> chips)
        : m_chips(std::move(chips))
    {
        for (QWidget *chip : m_chips)
            chip->setParent(this);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }

    bool hasHeightForWidth() const override { return true; }
    // Measuring and placing share one walk, so the height reported is the height the chips take
    // when placed at that width.
    int heightForWidth(int width) const override { return place(width, false); }
    // The 40 is the history page's left and right margin of 20 each.
    QSize sizeHint() const override { return {SearchPage::dialogWidth, heightForWidth(SearchPage::dialogWidth - 40)}; }

protected:
    void resizeEvent(QResizeEvent *) override { place(width(), true); }

private:
    // Walks the chips from left to right, starts a new row when one doesn't fit, and returns the
    // total height. Example: width 200 with chips 80, 90 and 60 wide, all 30 high. The second ends
    // at 96 + 90 = 186 and fits; the third would end at 202 + 60 = 262, so it goes to x = 0, y =
    // 30 + 16 = 46, and the height is 46 + 30 = 76.
    int place(int width, bool apply) const
    {
        int x = 0;
        int y = 0;
        int line = 0;
        for (QWidget *chip : m_chips) {
            const QSize size = chip->sizeHint();
            // The test x > 0 keeps a chip wider than the whole row from leaving an empty row above
            // it when it comes first; such a chip is cut to the row's width below.
            if (x > 0 && x + size.width() > width) {
                x = 0;
                y += line + chipGap;
                line = 0;
            }
            if (apply)
                chip->setGeometry(x, y, qMin(size.width(), width), size.height());
            x += size.width() + chipGap;
            line = qMax(line, size.height());
        }
        return m_chips.isEmpty() ? 0 : y + line;
    }

    QList<QWidget *> m_chips;
};

OvText *plain(const QString &text, qreal size, QColor color, int weight = 400)
{
    OvTextOptions options;
    options.fontSize = size;
    options.color = color;
    options.fontWeight = weight;
    options.maxLines = 1;
    auto *label = new OvText(text, options);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

void paintCard(QWidget *widget, QColor color)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
}

// A hit's row: its content, tappable as a whole.
OvContainer *hitRow(QWidget *content, QColor pressColor, std::function<void()> onTap, const QString &name)
{
    OvContainerOptions options;
    options.child = content;
    options.pressColor = pressColor;
    options.onTap = std::move(onTap);
    auto *row = new OvContainer(options);
    row->setObjectName(name);
    row->setCursor(Qt::PointingHandCursor);
    return row;
}

SpanLabel *marked(const QString &key, const QString &text, qreal size, QColor color, int weight = 400)
{
    return new SpanLabel(SpanUtils::redKey(key, text), OvFontUtils::scaled(size, weight), color);
}

} // namespace

// The text typed lives in m_controller and not in the field, so a history entry can set it and it
// outlasts a rebuild of the title bar.
SearchPage::SearchPage(std::optional<Book> book, QWidget *parent)
    : OvStatelessView(parent)
    , m_logic(new SearchPageLogic(std::move(book), this))
    , m_controller(new OvTextEditingController(QString(), this))
{
    setObjectName(QStringLiteral("searchPage"));
}

SearchPage *SearchPage::start()
{
    auto *page = new SearchPage;
    TaskUtils::fireAndForget(DialogUtils::showCenterDialog(page), QStringLiteral("search dialog"));
    return page;
}

SearchPage *SearchPage::startWithBook(const Book &book)
{
    auto *page = new SearchPage(book);
    TaskUtils::fireAndForget(DialogUtils::showCenterDialog(page), QStringLiteral("search dialog"));
    return page;
}

// Not a coroutine itself: the text is read at the call, and the logic's task is passed on for the
// caller to await.
QCoro::Task<> SearchPage::onTapSearch()
{
    return m_logic->onTapSearch(m_controller->text());
}

void SearchPage::onTapHistoryItem(const QString &entry)
{
    // Must come before the search, which reads the text back from the controller.
    m_controller->setText(entry);
    TaskUtils::fireAndForget(onTapSearch(), QStringLiteral("search a history entry"));
}

void SearchPage::openBook(const Book &book)
{
    TaskUtils::fireAndForget(BookPage::start(book.id), QStringLiteral("open a found book"));
}

// Shows the volume in the catalog of its book. hit is taken by value because the coroutine goes on
// after the tap handler has returned. If no book logic or catalog is found in the end, it finishes
// without a message.
QCoro::Task<> SearchPage::openVolume(VolumeSearchResult hit)
{
    QPointer<SearchPage> self(this);
    if (m_logic->isGlobal()) {
        const std::optional<Book> book = co_await BookHelper::queryById(hit.volume.bookId);
        // A hit can be older than the book's present state, so the book is read again before it is
        // opened.
        if (!book || book->isDeleted()) {
            UiBridge::toast(QStringLiteral("作品不存在，请联系客服处理"));
            co_return;
        }
        TaskUtils::fireAndForget(BookPage::start(book->id), QStringLiteral("open a found volume's book"));
        // The book page was started without awaiting it, so this pause gives its logic time to
        // appear before the lookup below.
        co_await QCoro::sleepFor(std::chrono::milliseconds(openWaitMs));
    } else {
        // From here on only hit is used, as the page may go away with its dialog.
        DialogUtils::close(this);
    }
    if (BookLogic *bookLogic = LogicUtils::find<BookLogic>()) {
        if (CatalogLogic *catalog = bookLogic->editorCatalogLogic())
            co_await catalog->animateToNode(hit.volume.id);
    }
}

// In a global search BookPage::start gets the article id and the key and takes over. Otherwise the
// steps are done here on the open book: open a tab, reveal the article in the catalog, fill the
// find bar and search. Each lookup may come back empty and is tested before use.
QCoro::Task<> SearchPage::openArticle(ArticleSearchResult hit)
{
    // Copied before the dialog closes, because the result belongs to the logic, which is this
    // page's child.
    const QString key = m_logic->result().value().key;
    if (m_logic->isGlobal()) {
        co_await BookPage::start(hit.bookId, hit.articleId, key);
        co_return;
    }
    DialogUtils::close(this);
    const std::optional<Article> article = co_await ArticleHelper::queryById(hit.articleId);
    if (!article || article->isDeleted())
        co_return;
    co_await QCoro::sleepFor(std::chrono::milliseconds(openWaitMs));
    QPointer<BookLogic> bookLogic = LogicUtils::find<BookLogic>();
    if (!bookLogic)
        co_return;
    // Has to precede curTagLogic, so that the tab searched below is the one for this article.
    bookLogic->openTabPage(*article, false);
    QPointer<TagLogic> tab = bookLogic->curTagLogic().value();
    if (!tab)
        co_return;
    // Not awaited, so the find bar and the search don't wait for the catalog's animation.
    if (CatalogLogic *catalog = bookLogic->editorCatalogLogic())
        TaskUtils::fireAndForget(catalog->animateToNode(tab->articleId()), QStringLiteral("reveal a found chapter"));
    if (FindBarLogic *findBar = bookLogic->findBarLogic()) {
        findBar->show();
        findBar->findText().set(key);
    }
    // Runs on the tab itself, and so also when there is no find bar.
    tab->find(key);
}

QWidget *SearchPage::onBuild()
{
    auto *body = new QWidget;
    body->setFixedHeight(bodyHeight);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("searchScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; border: none; }"));
    paintCard(scroll->viewport(), colors().cardFF);
    QPointer<SearchPage> self(this);
    // Only this inner part is rebuilt when a search starts or its result changes. The title bar
    // lies outside it, so the field isn't replaced along with the body.
    scroll->setWidget(new OvObx([self](OvObx &obx) -> QWidget * {
        if (!self)
            return nullptr;
        if (!obx.watch(self->m_logic->searching()))
            return self->buildHistoryPage();
        return self->buildResultPage(obx.watch(self->m_logic->result()));
    }));
    layout->addWidget(scroll);
    OvDialog::Options options;
    options.width = dialogWidth;
    options.padding = QMarginsF(0, 0, 0, OvDialog::radius);
    options.header = buildTitleBarDesktop();
    return new OvDialog(body, options);
}

QWidget *SearchPage::buildTitleBarDesktop()
{
    const OvBaseTheme c = colors();
    auto *bar = new QWidget;
    // The field's 40 plus the margins of 10 above and below.
    bar->setFixedHeight(40 + 20);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(20, 10, 10, 10);
    layout->setSpacing(10);
    auto *field = new OvTextField(m_controller);
    field->setObjectName(QStringLiteral("searchField"));
    field->setMaxLines(1);
    field->setMaxLength(maxKeyLength);
    field->setBoxHeight(40);
    OvInputDecoration decoration;
    decoration.hintText = m_logic->isGlobal()
        ? QStringLiteral("请输入关键词")
        : QStringLiteral("在《") + m_logic->book()->name + QStringLiteral("》中搜索");
    decoration.fillColor = c.itemBgF4;
    OvTextStyle hint;
    hint.color = c.hintC8;
    hint.fontSize = 14;
    decoration.hintStyle = hint;
    OvTextStyle style;
    style.color = c.text33;
    style.fontSize = 14;
    field->setTextStyle(style);
    decoration.borderRadius = 20;
    // The icon below covers x from 12 to 32, so the text starts 4 px after it at 36.
    decoration.contentPadding = QMargins(36, 0, 12, 0);
    field->setDecoration(decoration);
    QPointer<SearchPage> self(this);
    connect(field, &OvTextField::submitted, this, [self](const QString &) {
        if (self)
            TaskUtils::fireAndForget(self->onTapSearch(), QStringLiteral("search"));
    });
    auto *icon = new OvImage(QStringLiteral("assets/svgs/common_search.svg"), field);
    icon->setTintColor(c.textAA);
    // No layout places the icon: it is a child of the field, and y = 10 centres its 20 px in the
    // height of 40.
    icon->setGeometry(12, 10, 20, 20);
    layout->addWidget(field, 1);
    auto *action = new OvTitleBarTextMenu(
        QStringLiteral("搜索"),
        [self] {
            if (self)
                TaskUtils::fireAndForget(self->onTapSearch(), QStringLiteral("search"));
        },
        true);
    action->setObjectName(QStringLiteral("searchAction"));
    layout->addWidget(action);
    return bar;
}

// Has an OvObx of its own, so a change of the history redraws just this page and not the whole
// body.
QWidget *SearchPage::buildHistoryPage()
{
    QPointer<SearchPage> self(this);
    return new OvObx([self](OvObx &obx) -> QWidget * {
        const OvBaseTheme c = obx.colors();
        const QList<QString> &entries = obx.watch(self->m_logic->history());
        auto *page = new QWidget;
        page->setObjectName(QStringLiteral("searchHistory"));
        paintCard(page, c.cardFF);
        auto *column = new QVBoxLayout(page);
        column->setContentsMargins(20, 10, 20, 50);
        column->setSpacing(16);
        auto *head = new QHBoxLayout;
        head->addWidget(plain(QStringLiteral("历史搜索"), 15, c.text33, 700), 1);
        OvTextOptions clearOptions;
        clearOptions.fontSize = 13;
        clearOptions.color = c.text99;
        clearOptions.onTap = [self] {
            if (self)
                self->m_logic->onTapClearHistory();
        };
        auto *clear = new OvText(QStringLiteral("清空"), clearOptions);
        clear->setObjectName(QStringLiteral("searchClearHistory"));
        head->addWidget(clear);
        column->addLayout(head);
        QList<QWidget *> chips;
        for (const QString &entry : entries) {
            OvTextOptions options;
            options.fontSize = 13;
            options.color = c.text66;
            options.backgroundColor = c.itemBgF4;
            options.pressBackgroundColor = c.buttonEE;
            options.padding = QMargins(14, 6, 14, 6);
            options.borderRadius = 14;
            options.onTap = [self, entry] {
                if (self)
                    self->onTapHistoryItem(entry);
            };
            auto *chip = new OvText(entry, options);
            chip->setObjectName(QStringLiteral("searchHistoryChip"));
            chips << chip;
        }
        column->addWidget(new SearchChips(chips));
        column->addStretch(1);
        return page;
    });
}

QWidget *SearchPage::buildResultTitle(const QString &title, qsizetype count)
{
    OvText *label
        = plain(title + QStringLiteral("（") + QString::number(count) + QStringLiteral("）"), 15, colors().text33, 700);
    label->setObjectName(QStringLiteral("searchGroupTitle"));
    label->setContentsMargins(0, 10, 0, 4);
    return label;
}

// Lists the hits in groups, each under a title with its count. A group without hits still shows
// its title with 0, so an empty result isn't a blank page. The books group appears only in a
// global search. result is read only while building; the rows keep copies of their hits.
QWidget *SearchPage::buildResultPage(const SearchResult &result)
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("searchResult"));
    paintCard(page, colors().cardFF);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(20, 0, 20, 50);
    column->setSpacing(6);
    if (m_logic->isGlobal()) {
        column->addWidget(buildResultTitle(QStringLiteral("作品"), result.books.size()));
        for (const Book &book : result.books)
            column->addWidget(buildBookItem(book, result.key));
    }
    column->addWidget(buildResultTitle(QStringLiteral("分卷"), result.volumes.size()));
    for (const VolumeSearchResult &hit : result.volumes)
        column->addWidget(buildVolumeItem(hit, result.key));
    column->addWidget(buildResultTitle(QStringLiteral("章节"), result.chapters.size()));
    for (const ArticleSearchResult &hit : result.chapters)
        column->addWidget(buildArticleItem(hit, result.key));
    column->addWidget(buildResultTitle(QStringLiteral("作品相关"), result.relates.size()));
    for (const ArticleSearchResult &hit : result.relates)
        column->addWidget(buildArticleItem(hit, result.key));
    column->addStretch(1);
    return page;
}

QWidget *SearchPage::buildBookItem(const Book &book, const QString &key)
{
    const OvBaseTheme c = colors();
    QPointer<SearchPage> self(this);
    auto *content = new QWidget;
    auto *layout = new QHBoxLayout(content);
    layout->setContentsMargins(0, 6, 0, 6);
    layout->setSpacing(12);
    const QString fallback = QStringLiteral("assets/images/img_book_cover_default.png");
    auto *cover = new OvImage(book.cover.isEmpty() ? fallback : book.cover);
    cover->setFixedSize(42, 56);
    // A book without a cover already shows the default picture; for the others it steps in when
    // loading fails. Passing cover as the context ends the connection with the widget.
    if (!book.cover.isEmpty()) {
        connect(cover, &OvImage::loaded, cover, [cover, fallback](bool ok) {
            if (!ok)
                cover->setPath(fallback);
        });
    }
    layout->addWidget(cover);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(6);
    texts->addWidget(marked(key, book.name, 15, c.text33));
    texts->addWidget(marked(key, book.author, 13, c.text99));
    texts->addStretch(1);
    layout->addLayout(texts, 1);
    return hitRow(
        content, c.hoverF4,
        [self, book] {
            if (self)
                self->openBook(book);
        },
        QStringLiteral("searchBook_") + book.id);
}

// The volume's name is marked with the key; the book name under it only says where the volume
// belongs and stays unmarked.
QWidget *SearchPage::buildVolumeItem(const VolumeSearchResult &hit, const QString &key)
{
    const OvBaseTheme c = colors();
    QPointer<SearchPage> self(this);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 6, 0, 6);
    column->setSpacing(4);
    column->addWidget(marked(key, hit.volume.name, 15, c.text33, 700));
    column->addWidget(plain(QStringLiteral("《") + hit.bookName + QStringLiteral("》"), 12, c.text99));
    return hitRow(
        content, c.hoverF4,
        [self, hit] {
            if (self)
                TaskUtils::fireAndForget(self->openVolume(hit), QStringLiteral("open a found volume"));
        },
        QStringLiteral("searchVolume_") + hit.volume.id);
}

// Used for chapters and for the related articles alike. The key is marked in the title and in the
// snippet; the last line joins book and volume name, and with an empty volume name just the book
// is left.
QWidget *SearchPage::buildArticleItem(const ArticleSearchResult &hit, const QString &key)
{
    const OvBaseTheme c = colors();
    QPointer<SearchPage> self(this);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 6, 0, 6);
    column->setSpacing(4);
    column->addWidget(marked(key, hit.title, 15, c.text33, 700));
    SpanLabel *snippet = marked(key, hit.snippet, 13, c.text66);
    snippet->setObjectName(QStringLiteral("searchSnippet"));
    column->addWidget(snippet);
    column->addWidget(plain(QStringLiteral("《") + hit.bookName + QStringLiteral("》") + hit.volumeName, 12, c.text99));
    return hitRow(
        content, c.hoverF4,
        [self, hit] {
            if (self)
                TaskUtils::fireAndForget(self->openArticle(hit), QStringLiteral("open a found article"));
        },
        QStringLiteral("searchArticle_") + hit.articleId);
}
