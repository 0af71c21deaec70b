/*
 * Keeps the list of pages the pager shows, cutting articles on the worker pool and replacing the
 * list as a whole. openArticle makes the list around a chosen article; afterwards the page
 * controller's positionChanged leads to onPositionChanged, which starts checkPageChange when a
 * whole page is reached. Both rebuilds load through loadArticle, then assign the list before they
 * jump the controller, because the jump's index counts in the new list. Their waits can overlap,
 * so tickets from m_windowOrder decide which result may be shown.
 */
#include "pages/reader_page/reader_logic.h"

#include <cmath>

#include <QTimer>

#include "core/font/font_setting_utils.h"
#include "core/helper/article_helper.h"
#include "core/logic/logic_utils.h"
#include "core/services/bar_utils.h"
#include "core/services/orientation_utils.h"
#include "core/services/screen_utils.h"
#include "core/setting/setting_utils.h"
#include "core/utils/editor_theme_utils.h"
#include "core/utils/task_utils.h"
#include "pages/book_page/book_logic.h"
#include "pages/catalog_view/catalog_logic.h"
#include "pages/reader_page/reader_page_controller.h"
#include "pages/reader_page/reader_text_layout.h"
#include "pages/reader_page/reader_utils.h"
#include "widgets/ov_theme/ov_font_utils.h"

namespace {

// A node without an article adds nothing, so callers need not look first.
void appendArticle(QList<SimpleArticle> &sequence, const OvNode &node)
{
    if (const SimpleArticle *article = node.article())
        sequence.append(*article);
}

// Gives the place of the first article with the id, or -1, which the callers treat as having no
// neighbour on either side.
qsizetype positionOf(const QList<SimpleArticle> &sequence, const QString &id)
{
    for (qsizetype i = 0; i < sequence.size(); ++i) {
        if (sequence.at(i).id == id)
            return i;
    }
    return -1;
}

} // namespace

ReaderLogic::ReaderLogic(Article article, QObject *parent)
    : LogicBase(parent)
    , m_bookLogic(LogicUtils::find<BookLogic>())
    , m_article(std::move(article))
    , m_pageController(new ReaderPageController(this))
{
    // Q_ASSERT does nothing in release builds, so the methods that use m_bookLogic still test it.
    Q_ASSERT(m_bookLogic);
    m_sysBarController.isFullScreen = true;
    m_sysBarController.statusBarBrightness = Brightness::light;
    m_sysBarController.navBarBrightness = Brightness::light;
}

ReaderLogic::~ReaderLogic() = default;

BookLogic *ReaderLogic::bookLogic() const
{
    return m_bookLogic;
}

// The signals are connected before the first load, so the jump that ends the load already reaches
// onPositionChanged.
void ReaderLogic::onInit()
{
    // Pages are cut to the screen size, so a turned screen needs a new cut. The handle is kept for
    // onClose to end this connection.
    m_orientationSubscription = connect(&OrientationUtils::orientation(), &ObservableBase::changed, this, [this] {
        reOpenArticle();
        closeFunctionView();
    });
    connect(m_pageController, &ReaderPageController::positionChanged, this, &ReaderLogic::onPositionChanged);
    if (m_bookLogic) {
        // The reading catalogue hands over the chapter the reader tapped.
        connect(m_bookLogic->readerCatalogLogic(), &CatalogLogic::readerArticleChosen, this,
            [this](const Article &article) {
                TaskUtils::fireAndForget(openArticle(article, true), QStringLiteral("reader: open from catalogue"));
            });
    }
    loadData();
}

void ReaderLogic::onClose()
{
    disconnect(m_orientationSubscription);
    disconnect(m_pageController, nullptr, this, nullptr);
}

void ReaderLogic::loadData()
{
    TaskUtils::fireAndForget(openArticle(m_article, false), QStringLiteral("reader: open"));
}

QList<SimpleArticle> ReaderLogic::getAllArticles() const
{
    QList<SimpleArticle> sequence;
    if (!m_bookLogic)
        return sequence;
    for (const OvNode &node : m_bookLogic->catalogNodes().value()) {
        // A node with children stands for its children alone: an article of its own would not be
        // added, and only one level of children is walked.
        if (node.hasChild) {
            for (const OvNode &child : node.children)
                appendArticle(sequence, child);
        } else {
            appendArticle(sequence, node);
        }
    }
    for (const OvNode &node : m_bookLogic->relateNodes().value())
        appendArticle(sequence, node);
    return sequence;
}

// Returns the very page objects the window holds, not copies, so a rebuild that puts them back
// leaves them recognisable to indexOf.
QList<ReaderPageRef> ReaderLogic::windowPagesOf(const QString &articleId) const
{
    QList<ReaderPageRef> pages;
    for (const ReaderPageRef &page : m_pageBeans.value()) {
        if (page->article.id == articleId)
            pages.append(page);
    }
    return pages;
}

// Compares shared pointers, hence addresses: a page cut again from the same text is not found.
int ReaderLogic::indexOf(const ReaderPageRef &page) const
{
    return int(m_pageBeans.value().indexOf(page));
}

// The row is read even with reuse, so pages of an article deleted since they were cut drop out of
// the next window. The id is taken by value because a reference could dangle across the waits of a
// coroutine.
QCoro::Task<QList<ReaderPageRef>> ReaderLogic::loadArticle(QString articleId, bool reuse)
{
    // The logic can be destroyed during a wait, so self is tested after each one before a member
    // is touched.
    QPointer<ReaderLogic> self(this);
    const std::optional<Article> row = co_await ArticleHelper::queryById(articleId);
    if (!self || !row || row->isDeleted())
        co_return QList<ReaderPageRef>();
    if (reuse) {
        QList<ReaderPageRef> kept = windowPagesOf(articleId);
        if (!kept.isEmpty())
            co_return kept;
    }
    const Book book = m_bookLogic ? m_bookLogic->book().value() : Book();
    // A long chapter takes a while to cut (about half a second at a million characters): the window stays
    // responsive meanwhile. The fonts are made here and only used over there.
    const ReaderTextLayout layout(textStyle());
    // The captures are evaluated here, before the work is handed over, so the pool works on its
    // own values and touches no member.
    QList<ReaderPageRef> pages = co_await TaskUtils::onPool(
        [layout, book, article = *row, box = pageBox(ScreenUtils::getScreenSize()), reserve = titleReserve()] {
            return ReaderUtils::splitReaderPageBeans(book, article, layout, box, reserve);
        });
    if (!self)
        co_return QList<ReaderPageRef>();
    co_return pages;
}

QCoro::Task<> ReaderLogic::openArticle(Article article, bool reuse)
{
    QPointer<ReaderLogic> self(this);
    // Taken before the first wait, so tickets follow the order in which rebuilds were asked for,
    // not the order in which their loads finish.
    const quint64 ticket = m_windowOrder.issue();
    const QList<SimpleArticle> sequence = getAllArticles();
    // For an article outside the sequence p is -1 and only its own pages are loaded. In a sequence
    // of five, p = 0 loads articles 0 and 1, p = 2 loads 1 to 3, and p = 4 loads 3 and 4.
    const qsizetype p = positionOf(sequence, article.id);
    QList<ReaderPageRef> window;
    if (p >= 1)
        window += co_await loadArticle(sequence.at(p - 1).id, reuse);
    if (!self)
        co_return;
    window += co_await loadArticle(article.id, reuse);
    if (!self)
        co_return;
    if (p >= 0 && p < sequence.size() - 1)
        window += co_await loadArticle(sequence.at(p + 1).id, reuse);
    if (!self || !m_windowOrder.accept(ticket))
        co_return;
    m_pageBeans.assign(window);
    // When the previous article has 4 pages, the loop stops at index 4, the first page of this
    // one. If the article gave no pages, first stays 0 and the window opens at its beginning.
    int first = 0;
    for (int i = 0; i < window.size(); ++i) {
        if (window.at(i)->article.id == article.id) {
            first = i;
            break;
        }
    }
    m_pageController->jumpToPage(first);
}

QCoro::Task<> ReaderLogic::checkPageChange(int page)
{
    // In a window of 10 pages only 0 and 9 get past this test. An empty window ends here too, as
    // page 0 is already not below the count.
    const qsizetype count = m_pageBeans.size();
    if (page < 0 || page >= count || (page != 0 && page != count - 1))
        co_return;
    QPointer<ReaderLogic> self(this);
    const quint64 ticket = m_windowOrder.issue();
    const double issuedAt = m_pageController->position();
    // Holding the pointer over the waits keeps the page object alive, so it can be looked up by
    // identity afterwards.
    const ReaderPageRef shown = m_pageBeans.at(page);
    const QString articleId = shown->article.id;
    const QList<SimpleArticle> sequence = getAllArticles();
    const qsizetype q = positionOf(sequence, articleId);
    QList<ReaderPageRef> before;
    QList<ReaderPageRef> after;
    if (q >= 1)
        before = co_await loadArticle(sequence.at(q - 1).id, true);
    if (!self)
        co_return;
    if (q >= 0 && q < sequence.size() - 1)
        after = co_await loadArticle(sequence.at(q + 1).id, true);
    // Another rebuild may have replaced the window meanwhile; then the page is no longer there to keep. And when
    // the reader has moved on, the window stays: the page reached next asks again if it is at an end.
    if (!self || indexOf(shown) < 0 || m_pageController->position() != issuedAt || !m_windowOrder.accept(ticket))
        co_return;
    // With articles of 2, 3 and 4 pages in the window, the last page is index 8. The new window
    // starts with the article of 3 pages, so the same page is now index 6 and the jump goes there.
    // If it is still at an end because no neighbour exists, the next check jumps to the same
    // index, which reports no change, and the checks stop.
    m_pageBeans.assign(before + windowPagesOf(articleId) + after);
    m_pageController->jumpToPage(indexOf(shown));
}

void ReaderLogic::onPositionChanged(double position)
{
    m_page.set(position);
    // Fractions arrive while a page turns; they update m_page, but only a whole position can start
    // a rebuild.
    if (position == std::floor(position))
        TaskUtils::fireAndForget(checkPageChange(int(position)), QStringLiteral("reader: window"));
}

// Nothing is reused, because kept pages would still have the old cut. Without a page at the
// present position nothing happens.
void ReaderLogic::reOpenArticle()
{
    if (const std::optional<Article> current = curArticle())
        TaskUtils::fireAndForget(openArticle(*current, false), QStringLiteral("reader: cut again"));
}

std::optional<Article> ReaderLogic::curArticle() const
{
    // The fraction is dropped, so at 2.25 this is page 2.
    const int index = int(m_page.value());
    if (index < 0 || index >= m_pageBeans.size())
        return std::nullopt;
    return m_pageBeans.at(index)->article;
}

qreal ReaderLogic::lineHeight() const
{
    // A spacing of 20 gives 20 / 25.0 + 1 = 1.8; dividing by a double keeps the fraction.
    return SettingUtils::readerRowSpacing().getValue() / 25.0 + 1;
}

qreal ReaderLogic::fontSize() const
{
    return SettingUtils::readerFontSize().getValue();
}

// Dark mode wins over the reading style, and the editor's colour is used only when the style has
// none.
QColor ReaderLogic::getFontColor() const
{
    if (SettingUtils::isReaderDarkMode().getValue())
        return QColor::fromRgba(nightFontColor);
    const ReaderStyle style = SettingUtils::readerStyle().getValue();
    // Held in 64 bits so that a negative value can mean no colour, while a full ARGB value such as
    // 0xFFAAAAAA stays positive.
    const qint64 color = ReaderStyles::textColor(style);
    if (color < 0)
        return QColor::fromRgba(EditorThemeUtils::getEditorFontColor());
    return QColor::fromRgba(quint32(color));
}

OvTextStyle ReaderLogic::textStyle() const
{
    OvTextStyle style;
    style.color = getFontColor();
    style.fontSize = OvFontUtils::autoScale(fontSize());
    style.height = lineHeight();
    style.fontFamily = FontSettingUtils::editorFontFamily().value();
    const QString fallback = FontSettingUtils::defaultFontFamily().value();
    if (!fallback.isEmpty())
        style.fontFamilyFallback = {fallback};
    return FontWeightUtils::applyOvFontWeight(style);
}

QSizeF ReaderLogic::pageBox(QSizeF windowSize) const
{
    // A window 400 wide and 800 high, with bars of 24 and 16, gives a box of 360 by 692: 40 goes
    // to the side margins, and 24 + 30 + 30 + 8 + 16 = 108 to the height.
    const qreal width = windowSize.width() - horizontalMargin * 2;
    // The room a page paints its text in: its last line keeps above the footer as its first keeps under the
    // header.
    const qreal height = windowSize.height() - BarUtils::getStatusBarHeight() - headerHeight - footerHeight
        - bottomSpace - BarUtils::getNavBarHeightSmall();
    return {width, height};
}

void ReaderLogic::showFunctionView()
{
    m_sysBarController.setFullScreen(false);
    // The timer is bound to this object, so it does not fire into a destroyed logic.
    QTimer::singleShot(showFunctionDelayMs, this, [this] {
        m_isShowFunction.set(true);
        m_isShowSetting.set(false);
    });
}

void ReaderLogic::closeFunctionView()
{
    m_sysBarController.setFullScreen(true);
    m_isShowFunction.set(false);
    m_isShowSetting.set(false);
}

void ReaderLogic::openReaderCatalogDialog()
{
    if (m_bookLogic) {
        CatalogLogic *catalog = m_bookLogic->readerCatalogLogic();
        // The id is set before the dialog opens, so the catalogue has it by then. Without a
        // current page the earlier id stays.
        if (const std::optional<Article> current = curArticle())
            catalog->readerArticleId().set(current->id);
        catalog->showDialog();
    }
    closeFunctionView();
}
