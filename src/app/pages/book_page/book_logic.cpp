/*
 * Keeps an open book in step with its stored data and runs its article tabs, quick phrases, find
 * bar and catalogues. Changes arrive in onEvent, which starts coroutines that read the book and
 * its node lists again and then reveal, update or close what was touched. m_tagLogics holds the
 * tabs and m_curTagLogic the shown one; after tabs are added, removed or moved, setTabController
 * has to run so that the controller, the current tab and the stored record agree. Coroutines may
 * outlast this object, so they check a QPointer to it after a wait before using its members.
 */
#include "pages/book_page/book_logic.h"

#include <QKeyEvent>
#include <QLoggingCategory>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include "core/event/event_bus_utils.h"
#include "core/font/font_setting_utils.h"
#include "core/helper/article_close_guard.h"
#include "core/helper/article_helper.h"
#include "core/helper/book_helper.h"
#include "core/setting/book_prefs.h"
#include "core/setting/sp_utils.h"
#include "core/ui/ui_bridge.h"
#include "core/utils/task_utils.h"
#include "pages/book_page/find_bar_logic.h"
#include "pages/book_page/quick_input_bar_utils.h"
#include "pages/book_page/tab_controller.h"
#include "pages/book_page/tag_logic.h"
#include "pages/catalog_view/catalog_logic.h"
#include "widgets/ov_text_field/ov_focus_node.h"

namespace {

Q_LOGGING_CATEGORY(lcBook, "plumeo.book")

// A stored row that counts as the chapter of a tab: present and not deleted.
bool isLive(const std::optional<Article> &row)
{
    return row && !row->isDeleted();
}

} // namespace

QString BookLogic::tabIdsKey(const QString &bookId)
{
    return BookPrefs::tabIdsKey(bookId);
}

QString BookLogic::tabCurIdKey(const QString &bookId)
{
    return BookPrefs::tabCurIdKey(bookId);
}

BookLogic::BookLogic(const Book &book, QObject *parent)
    : LogicBase(parent)
    , m_book(book)
    , m_findBarLogic(new FindBarLogic(this))
{ }

BookLogic::~BookLogic() = default;

// Each scene has a catalogue logic of its own, made at first use and owned by this object. Calling
// a getter therefore creates the logic, which reveal does for all three.
CatalogLogic *BookLogic::bookCatalogLogic()
{
    if (!m_bookCatalogLogic)
        m_bookCatalogLogic = new CatalogLogic(this, CatalogScene::bookPage, this);
    return m_bookCatalogLogic;
}

CatalogLogic *BookLogic::editorCatalogLogic()
{
    if (!m_editorCatalogLogic)
        m_editorCatalogLogic = new CatalogLogic(this, CatalogScene::editorPage, this);
    return m_editorCatalogLogic;
}

CatalogLogic *BookLogic::readerCatalogLogic()
{
    if (!m_readerCatalogLogic)
        m_readerCatalogLogic = new CatalogLogic(this, CatalogScene::readerPage, this);
    return m_readerCatalogLogic;
}

CatalogLogic *BookLogic::catalogLogic(CatalogScene scene)
{
    switch (scene) {
    case CatalogScene::bookPage:
        return bookCatalogLogic();
    case CatalogScene::editorPage:
        return editorCatalogLogic();
    case CatalogScene::readerPage:
        return readerCatalogLogic();
    }
    // Reached only by a value that is none of the enumerators above; the editor's catalogue is the
    // fallback.
    return editorCatalogLogic();
}

QuickWordsSetting &BookLogic::quickWords()
{
    // Made at first use, since it needs the id of the book. Later calls return the same object.
    if (!m_quickWords)
        m_quickWords = std::make_unique<QuickWordsSetting>(bookId());
    return *m_quickWords;
}

QCoro::Task<bool> BookLogic::addQuickWord(QString text)
{
    // checkPhrase answers with the reason for refusing a text, and an empty answer accepts it. The
    // reason is shown, and false tells the caller that nothing was added.
    if (const QString why = QuickInputBarUtils::checkPhrase(text, quickWords().value().value()); !why.isEmpty()) {
        UiBridge::toastLong(why);
        co_return false;
    }
    co_await quickWords().add(std::move(text));
    co_return true;
}

QCoro::Task<bool> BookLogic::updateQuickWord(qsizetype index, QString phrase, QString text)
{
    const QStringList &phrases = quickWords().value().value();
    // The list may have changed since the caller took its index, so the place is looked up from
    // the index and the phrase together. A negative result ends the call with true and changes
    // nothing; false is kept for a refused text.
    const qsizetype at = QuickInputBarUtils::locate(phrases, index, phrase);
    if (at < 0)
        co_return true;
    if (const QString why = QuickInputBarUtils::checkPhrase(text, phrases, at); !why.isEmpty()) {
        UiBridge::toastLong(why);
        co_return false;
    }
    co_await quickWords().update(at, std::move(text));
    co_return true;
}

QCoro::Task<> BookLogic::removeQuickWord(qsizetype index, QString phrase)
{
    const qsizetype at = QuickInputBarUtils::locate(quickWords().value().value(), index, phrase);
    if (at >= 0)
        co_await quickWords().remove(at);
}

QCoro::Task<> BookLogic::moveQuickWord(qsizetype from, QString phrase, qsizetype to)
{
    const qsizetype at = QuickInputBarUtils::locate(quickWords().value().value(), from, phrase);
    // The place found now, not the one passed in, decides whether there is anything to move; a
    // phrase already at its target is not written again.
    if (at >= 0 && at != to)
        co_await quickWords().move(at, to);
}

// Before the first setTabController this makes a controller for no tabs. Each setTabController
// replaces the object, so callers should ask again and not keep the pointer.
TabController *BookLogic::tagPageTabController()
{
    if (!m_tabController)
        m_tabController = new TabController(0, 0, this);
    return m_tabController;
}

// The four reads start one after the other without waiting for each other, so their results may
// arrive in any order. Each fills a different member.
void BookLogic::onInit()
{
    TaskUtils::fireAndForget(loadFontFamilies(), QStringLiteral("font list of the editor"));
    TaskUtils::fireAndForget(refreshBook(), QStringLiteral("book refresh"));
    TaskUtils::fireAndForget(refreshCatalogNodes(), QStringLiteral("catalogue refresh"));
    TaskUtils::fireAndForget(refreshRelateNodes(), QStringLiteral("related notes refresh"));
    initEventBus();
}

void BookLogic::onClose()
{
    // The subscription goes first, so no event starts new work on tabs that are being taken down.
    QObject::disconnect(m_eventSubscription);
    // A copy, because m_tagLogics is cleared below while the tabs are still needed. Compositions
    // are committed first, then the list and the current tab let go of the objects, and only then
    // are they scheduled for deletion, so observers are not left with a pointer to a deleted tab.
    const QList<TagLogic *> tabs = m_tagLogics.value();
    for (TagLogic *tab : tabs)
        tab->commitComposition();
    m_tagLogics.clear();
    m_curTagLogic.set(nullptr);
    for (TagLogic *tab : tabs)
        tab->deleteLater();
    if (m_tabController) {
        m_tabController->deleteLater();
        m_tabController = nullptr;
    }
}

QCoro::Task<> BookLogic::loadFontFamilies()
{
    QPointer<BookLogic> self(this);
    QStringList families = co_await FontSettingUtils::loadFontList();
    if (self)
        m_fontFamilies.assign(std::move(families));
}

QCoro::Task<> BookLogic::refreshBook()
{
    QPointer<BookLogic> self(this);
    const std::optional<Book> row = co_await BookHelper::queryById(bookId());
    // A row that is not found leaves the last known book in place, so m_book is never emptied.
    if (self && row)
        m_book.set(*row);
}

QCoro::Task<> BookLogic::refreshCatalogNodes()
{
    QPointer<BookLogic> self(this);
    // Only the newest refresh may write its result. If refresh 5 is still reading when 6 starts,
    // the counter is 6 and the answer of 5 is dropped, even when it arrives last. The expanded ids
    // are taken from the nodes shown now, before the wait.
    const quint64 generation = ++m_catalogGeneration;
    QList<OvNode> nodes
        = co_await BookHelper::queryCatalogNodes(bookId(), BookHelper::getExpandNodeIds(m_catalogNodes));
    if (self && generation == m_catalogGeneration)
        m_catalogNodes.assign(std::move(nodes));
}

QCoro::Task<> BookLogic::refreshRelateNodes()
{
    QPointer<BookLogic> self(this);
    // Counted apart from the catalogue, so that a refresh of one list does not discard the result
    // of the other.
    const quint64 generation = ++m_relateGeneration;
    QList<OvNode> nodes = co_await BookHelper::queryRelateNodes(bookId());
    if (self && generation == m_relateGeneration)
        m_relateNodes.assign(std::move(nodes));
}

// Searches the catalogue with the direct children of its nodes, then the top level of the related
// notes. The result is a copy of the node, or nothing when the id is in neither list.
std::optional<OvNode> BookLogic::getNode(const QString &id) const
{
    for (const OvNode &node : m_catalogNodes.value()) {
        if (node.id == id)
            return node;
        if (node.hasChild) {
            for (const OvNode &child : node.children) {
                if (child.id == id)
                    return child;
            }
        }
    }
    for (const OvNode &node : m_relateNodes.value()) {
        if (node.id == id)
            return node;
    }
    return std::nullopt;
}

// For loops that wait between tabs: a tab deleted meanwhile reads as null here, where a raw
// pointer would dangle.
QList<QPointer<TagLogic>> BookLogic::trackedTabs() const
{
    QList<QPointer<TagLogic>> tabs;
    for (TagLogic *tab : m_tagLogics.value())
        tabs << QPointer<TagLogic>(tab);
    return tabs;
}

TagLogic *BookLogic::tabOf(const QString &articleId) const
{
    for (TagLogic *tab : m_tagLogics.value()) {
        if (tab->articleId() == articleId)
            return tab;
    }
    return nullptr;
}

// An article has at most one tab: if it is open already, its tab is brought forward and nothing is
// added. With clear, the old tabs go first, so the article gets a fresh tab as the only one.
void BookLogic::openTabPage(const Article &article, bool clear)
{
    if (clear) {
        while (!m_tagLogics.isEmpty())
            removeTabAt(0);
    }
    const QList<TagLogic *> &tabs = m_tagLogics.value();
    for (qsizetype i = 0; i < tabs.size(); ++i) {
        if (tabs.at(i)->articleId() == article.id) {
            tagPageTabController()->animateTo(int(i));
            return;
        }
    }
    m_tagLogics.append(new TagLogic(article, this));
    setTabController(int(m_tagLogics.size()) - 1);
}

// Matches by id alone, so a row with nothing but its id set is enough, as closeTabsAsked passes.
// An article without a tab changes nothing.
void BookLogic::closeTabPage(const Article &article)
{
    const QList<TagLogic *> &tabs = m_tagLogics.value();
    qsizetype position = -1;
    for (qsizetype i = 0; i < tabs.size(); ++i) {
        if (tabs.at(i)->articleId() == article.id) {
            position = i;
            break;
        }
    }
    if (position < 0)
        return;
    int selected = tagPageTabController()->index();
    removeTabAt(position);
    // Closing at or before the selected place shifts the selection left. With A, B, C and C
    // selected at 2, closing A gives 1, which is still C; closing C gives 1, which is B; closing
    // the selected first tab stays at 0.
    if (position <= selected)
        selected = std::max(0, selected - 1);
    setTabController(selected);
}

void BookLogic::closeAllTabPage()
{
    while (!m_tagLogics.isEmpty())
        removeTabAt(0);
    setTabController(0);
}

void BookLogic::closeTabAsked(const Article &article)
{
    TaskUtils::fireAndForget(closeTabsAsked({article.id}), QStringLiteral("closing a tab"));
}

void BookLogic::closeAllTabsAsked()
{
    TaskUtils::fireAndForget(closeTabsAsked({}), QStringLiteral("closing every tab"));
}

// An empty list of ids stands for every open tab. Compositions are committed before the question
// is asked, so that text being composed counts as well.
QCoro::Task<> BookLogic::closeTabsAsked(QStringList ids)
{
    QPointer<BookLogic> self(this);
    QStringList closing = ids;
    for (TagLogic *tab : m_tagLogics.value()) {
        if (!ids.isEmpty() && !ids.contains(tab->articleId()))
            continue;
        tab->commitComposition();
        if (ids.isEmpty())
            closing << tab->articleId();
    }
    // With nothing to close, nobody is asked. The check of self comes last because it has to hold
    // after the wait.
    if (closing.isEmpty() || !co_await ArticleCloseGuard::mayClose(closing) || !self)
        co_return;
    if (ids.isEmpty()) {
        closeAllTabPage();
        co_return;
    }
    for (const QString &id : ids) {
        Article row;
        row.id = id;
        closeTabPage(row);
    }
}

// to is a gap between tabs counted before the moved tab is taken out, so it may equal the count.
// Moving tab 0 of three to gap 3 gives target 2, the last place; moving tab 2 to gap 0 needs no
// correction.
void BookLogic::sortTagViews(int from, int to)
{
    const qsizetype count = m_tagLogics.size();
    if (from < 0 || from >= count || to < 0 || to > count)
        return;
    const int target = from < to ? to - 1 : to;
    if (target != from)
        m_tagLogics.move(from, target);
    // The shown tab stays the same one; only its index is looked up anew after the move.
    setTabController(int(m_tagLogics.value().indexOf(m_curTagLogic.value())));
}

// Takes one tab out without choosing a successor or recording the change, so each caller goes on
// to setTabController. The index has to be valid. deleteLater lets calls that are still running
// inside the tab finish first.
void BookLogic::removeTabAt(qsizetype index)
{
    TagLogic *tab = m_tagLogics.at(index);
    // What the writer is composing is typed text too: it goes to the save queue before the tab goes.
    tab->commitComposition();
    m_tagLogics.removeAt(index);
    if (m_curTagLogic.value() == tab)
        m_curTagLogic.set(nullptr);
    tab->deleteLater();
}

void BookLogic::setTabController(int index)
{
    // Tabs beyond the limit are dropped from the left, the oldest place first, and the index moves
    // along with them. With one tab too many and the new last one wanted at index maxTabs, the
    // result is maxTabs - 1, the same tab.
    while (m_tagLogics.size() > maxTabs) {
        removeTabAt(0);
        --index;
    }
    const int count = int(m_tagLogics.size());
    if (m_tabController)
        m_tabController->deleteLater();
    // A controller is made for a given number of tabs, so a new one replaces the old one whenever
    // this runs.
    m_tabController = new TabController(count, index, this);
    TagLogic *previous = m_curTagLogic.value();
    TagLogic *current = count == 0 ? nullptr : m_tagLogics.at(m_tabController->index());
    if (current != previous) {
        // A tab that was closed is gone already and is not told.
        if (previous && m_tagLogics.value().contains(previous))
            previous->onHide();
        if (current)
            current->onShow();
    }
    // Set after onHide and onShow, so observers of the current tab run once both tabs know their
    // new state.
    m_curTagLogic.set(current);
    // Connected last, so onTabIndexChanged hears only later changes of this controller and not the
    // switch made above.
    connect(m_tabController, &TabController::indexChanged, this, &BookLogic::onTabIndexChanged);
    TaskUtils::fireAndForget(recordLastOpenStatus(), QStringLiteral("record of the open tabs"));
}

// Handles a switch within the same set of tabs, where setTabController handles a changed set. An
// index outside the list leaves no tab current, and a repeated index sends no onHide or onShow but
// still records the tabs.
void BookLogic::onTabIndexChanged(int index)
{
    TagLogic *candidate = index >= 0 && index < m_tagLogics.size() ? m_tagLogics.at(index) : nullptr;
    TagLogic *previous = m_curTagLogic.value();
    if (candidate != previous) {
        if (previous)
            previous->onHide();
        if (candidate)
            candidate->onShow();
        m_curTagLogic.set(candidate);
    }
    TaskUtils::fireAndForget(recordLastOpenStatus(), QStringLiteral("record of the open tabs"));
}

// The tab ids, the current id and the book id are all gathered before the first wait. Both stored
// texts therefore describe the same moment, even if the tabs change while the first is being
// written.
QCoro::Task<> BookLogic::recordLastOpenStatus()
{
    QStringList ids;
    for (const TagLogic *tab : m_tagLogics.value())
        ids << tab->articleId();
    const TagLogic *current = m_curTagLogic.value();
    const QString currentId = current ? current->articleId() : QString();
    const QString id = bookId();
    co_await SpUtils::putString(tabIdsKey(id), ids.join(QLatin1Char(',')));
    co_await SpUtils::putString(tabCurIdKey(id), currentId);
}

// Reopens the recorded tabs in their order. They are only appended while the rows are read, and
// setTabController runs once at the end, so the record is not overwritten with a half restored
// list. When nothing can be reopened it does not run here at all.
QCoro::Task<> BookLogic::recoverLastOpenStatus()
{
    QPointer<BookLogic> self(this);
    const QString id = bookId();
    const QStringList pieces = SpUtils::getString(tabIdsKey(id), QString()).split(QLatin1Char(','));
    QSet<QString> seen;
    for (const QString &piece : pieces) {
        // A list that grew past the limit (written elsewhere, or damaged) reopens only its first tabs.
        if (m_tagLogics.size() >= maxTabs)
            break;
        // Splitting an empty text still gives one empty piece, which is skipped here along with
        // repeated ids.
        if (piece.isEmpty() || seen.contains(piece))
            continue;
        seen.insert(piece);
        const std::optional<Article> row = co_await ArticleHelper::queryById(piece);
        if (!self)
            co_return;
        // Skips an article that was deleted or belongs to another book. The test for an open tab
        // is made after the wait, since the writer may have opened the article meanwhile.
        if (isLive(row) && row->bookId == id && !tabOf(row->id))
            m_tagLogics.append(new TagLogic(*row, this));
    }
    const QString currentId = SpUtils::getString(tabCurIdKey(id), QString());
    const QList<TagLogic *> &tabs = m_tagLogics.value();
    // Stays -1 when the recorded current article was not reopened; the first tab is then selected.
    qsizetype selected = -1;
    for (qsizetype i = 0; i < tabs.size(); ++i) {
        if (tabs.at(i)->articleId() == currentId) {
            selected = i;
            break;
        }
    }
    if (selected >= 0)
        setTabController(int(selected));
    else if (!tabs.isEmpty())
        setTabController(0);

    // The current tab is read when the timer fires, so a switch within the 100 ms is respected.
    // With this as the context object the timer does not fire once the book is gone.
    QTimer::singleShot(100, this, [this] {
        if (const TagLogic *current = m_curTagLogic.value()) {
            TaskUtils::fireAndForget(editorCatalogLogic()->animateToNode(current->articleId()),
                QStringLiteral("reveal of the reopened tab"));
        }
    });
}

const QString BookLogic::noOpenArticle = QStringLiteral("未打开文章");
const QString BookLogic::bookMissing = QStringLiteral("作品不存在");
const QString BookLogic::replaceBookTitle = QStringLiteral("替换全书");
const QString BookLogic::replaceBookDone = QStringLiteral("全书替换完成");

QString BookLogic::replaceBookMessage(const QString &bookName)
{
    return QStringLiteral("是否要替换作品《") + bookName
        + QStringLiteral("》中所有符合条件的文字？ \n注意： \n1.此操作不会替换书名和分卷名，请手动修改; "
                         "\n2.此操作不可逆，请谨慎操作!");
}

// Editing commands go to the shown tab; without one the writer gets a short notice and nothing
// changes. The next three methods follow the same rule.
void BookLogic::undo()
{
    if (TagLogic *tab = m_curTagLogic.value())
        tab->undo();
    else
        UiBridge::toast(noOpenArticle);
}

void BookLogic::redo()
{
    if (TagLogic *tab = m_curTagLogic.value())
        tab->redo();
    else
        UiBridge::toast(noOpenArticle);
}

void BookLogic::smartCompose()
{
    if (TagLogic *tab = m_curTagLogic.value())
        tab->smartCompose();
    else
        UiBridge::toast(noOpenArticle);
}

void BookLogic::insertSymbol(const QString &text)
{
    if (TagLogic *tab = m_curTagLogic.value())
        tab->insertSymbol(text);
    else
        UiBridge::toast(noOpenArticle);
}

// The order matters: committing hands the composed text to the save queue, and flushing then waits
// for that queue. The other way round, the last composed words could miss the flush.
QCoro::Task<> BookLogic::finishSaves()
{
    for (TagLogic *tab : m_tagLogics.value())
        tab->commitComposition();
    co_await ArticleHelper::flushPendingSaves();
}

// Saves are finished before the guard is asked, so it judges what is left after them. The answer
// is also false when this object was destroyed during the wait.
QCoro::Task<bool> BookLogic::mayCloseEditor()
{
    QPointer<BookLogic> self(this);
    co_await finishSaves();
    const bool may = co_await ArticleCloseGuard::mayClose();
    co_return may &&self;
}

// Refuses texts that fail the check and a call during a running replacement. The focus is taken
// from the find bar and every tab before the question appears, so that keys typed then do not land
// in a text field.
QCoro::Task<bool> BookLogic::replaceWithBook(QString find, QString replace)
{
    if (!TagLogic::checkReplaceTexts(find, replace) || m_isReplacingBook.value())
        co_return false;
    m_findBarLogic->findFocusNode()->unfocus();
    m_findBarLogic->replaceFocusNode()->unfocus();
    for (TagLogic *tab : m_tagLogics.value()) {
        tab->titleFocusNode()->unfocus();
        tab->textFocusNode()->unfocus();
    }
    co_return co_await showReplaceWithBook(std::move(find), std::move(replace));
}

QCoro::Task<bool> BookLogic::showReplaceWithBook(QString find, QString replace)
{
    QPointer<BookLogic> self(this);
    // Read afresh, so the question names the book as it is stored now and a book that is gone is
    // noticed before anything is asked.
    const std::optional<Book> book = co_await BookHelper::queryById(bookId());
    if (!self)
        co_return false;
    if (!book) {
        UiBridge::toast(bookMissing);
        co_return false;
    }
    const bool confirmed = co_await UiBridge::instance().confirm(
        replaceBookTitle, replaceBookMessage(book->name), QStringLiteral("确定"), true);
    // Tested again because the flag is not set while the question is open: two calls can both pass
    // the first test, and only the first one confirmed may go on.
    if (!self || !confirmed || m_isReplacingBook.value())
        co_return false;
    // No typing races the replacement: the tabs are read-only meanwhile and what they hold is stored first.
    m_isReplacingBook.set(true);
    for (TagLogic *tab : m_tagLogics.value())
        tab->commitComposition();
    bool done = false;
    try {
        done = co_await ArticleHelper::replaceWithBook(book->id, find, replace);
    } catch (...) {
        // Writing is opened again before the error goes on to the caller; otherwise a failed
        // replacement would leave the flag set.
        if (self)
            m_isReplacingBook.set(false);
        throw;
    }
    if (!self)
        co_return done;
    // The tabs show what is stored now; no undo step may bring the old text back over it.
    const QList<QPointer<TagLogic>> tabs = trackedTabs();
    for (const QPointer<TagLogic> &tab : tabs) {
        if (!tab)
            continue;
        // The tab may close during this wait, which is why it is tested both before and after it.
        // A row that is not found leaves the tab as it is.
        const std::optional<Article> row = co_await ArticleHelper::queryById(tab->articleId());
        if (!self)
            co_return done;
        // A replaced text whose save failed is kept: the tab shows it, not the older stored one.
        if (tab && row)
            tab->takeOver(TagLogic::withUnsaved(*row));
    }
    m_isReplacingBook.set(false);
    Q_EMIT closeRequested();
    UiBridge::toast(replaceBookDone);
    co_return done;
}

// Acts on the first press only, not on repeats of a held key. It returns false in every case, also
// after a shortcut it has carried out. Ctrl+F opens the bar for finding and Ctrl+R for replacing;
// the mode is set before show, so the bar does not appear in the old one. Escape counts only while
// the bar is visible.
bool BookLogic::keyHandler(const QKeyEvent &event)
{
    if (event.type() != QEvent::KeyPress || event.isAutoRepeat())
        return false;
    // Qt reports the Command key of a Mac keyboard as Control, so the same shortcut holds on every platform.
    const bool command = event.modifiers().testFlag(Qt::ControlModifier);
    if (command && event.key() == Qt::Key_F) {
        m_findBarLogic->isShowReplace().set(false);
        m_findBarLogic->show();
    } else if (command && event.key() == Qt::Key_R) {
        m_findBarLogic->isShowReplace().set(true);
        m_findBarLogic->show();
    } else if (event.key() == Qt::Key_Escape && m_findBarLogic->isVisible().value()) {
        m_findBarLogic->hide();
    }
    return false;
}

void BookLogic::initEventBus()
{
    // Drops an earlier subscription, so that a second call does not make each event arrive twice.
    QObject::disconnect(m_eventSubscription);
    m_eventSubscription = EventBusUtils::eventBus().subscribe(this, [this](const Event &event) { onEvent(event); });
}

// Works on the nodes as they are now, so the callers refresh the lists first. All three catalogues
// are asked, whichever page is showing.
void BookLogic::reveal(const QString &id)
{
    for (CatalogLogic *catalog : {bookCatalogLogic(), editorCatalogLogic(), readerCatalogLogic()})
        TaskUtils::fireAndForget(catalog->animateToNode(id), QStringLiteral("reveal in the catalogue"));
}

// Picks the reaction by the type the variant holds and starts it without waiting, so reactions to
// quick successive events can overlap. Most branches first test that the change belongs to this
// book.
void BookLogic::onEvent(const Event &event)
{
    const QString what = QStringLiteral("reaction of the open book to a change");
    if (const auto *e = std::get_if<EventVolumeAdd>(&event)) {
        if (isThisBook(e->volume.bookId))
            TaskUtils::fireAndForget(onVolumeChanged(e->volume.id), what);
    } else if (const auto *e = std::get_if<EventVolumeUpdate>(&event)) {
        if (isThisBook(e->volume.bookId))
            TaskUtils::fireAndForget(onVolumeChanged(e->volume.id), what);
    } else if (const auto *e = std::get_if<EventVolumeDelete>(&event)) {
        if (isThisBook(e->bookId))
            TaskUtils::fireAndForget(onVolumeDeleted(), what);
    } else if (std::holds_alternative<EventVolumeSort>(event)) {
        // This branch makes no test of the book, so a sorting of volumes anywhere leads to a
        // refresh here.
        TaskUtils::fireAndForget(refreshCatalogNodes(), what);
    } else if (const auto *e = std::get_if<EventArticleAdd>(&event)) {
        if (isThisBook(e->article.bookId))
            TaskUtils::fireAndForget(onArticleAdded(e->article), what);
    } else if (const auto *e = std::get_if<EventArticleUpdate>(&event)) {
        if (isThisBook(e->article.bookId))
            TaskUtils::fireAndForget(onArticleUpdated(e->article), what);
    } else if (const auto *e = std::get_if<EventMoveToVolume>(&event)) {
        if (isThisBook(e->article.bookId) && e->article.isChapter())
            TaskUtils::fireAndForget(onMovedToVolume(e->article), what);
    } else if (const auto *e = std::get_if<EventArticleDelete>(&event)) {
        // Passed on without a test of the book: onArticleDeleted refreshes only for this book but
        // closes a matching tab in any case.
        TaskUtils::fireAndForget(onArticleDeleted(e->article), what);
    } else if (const auto *e = std::get_if<EventArticleSort>(&event)) {
        if (isThisBook(e->bookId))
            TaskUtils::fireAndForget(onArticleSorted(e->type), what);
    } else if (const auto *e = std::get_if<EventBookUpdate>(&event)) {
        if (isThisBook(e->bookId))
            TaskUtils::fireAndForget(refreshBook(), what);
    } else if (const auto *e = std::get_if<EventSyncSuccess>(&event)) {
        TaskUtils::fireAndForget(onSyncSuccess(e->unsavedInBin), what);
    }
}

// The refreshes come before reveal, because a newly added volume is not in the old node list.
QCoro::Task<> BookLogic::onVolumeChanged(QString volumeId)
{
    QPointer<BookLogic> self(this);
    co_await refreshBook();
    if (!self)
        co_return;
    co_await refreshCatalogNodes();
    if (self)
        reveal(volumeId);
}

QCoro::Task<> BookLogic::onVolumeDeleted()
{
    QPointer<BookLogic> self(this);
    co_await refreshBook();
    if (self)
        co_await refreshCatalogNodes();
}

QCoro::Task<> BookLogic::onArticleAdded(Article article)
{
    QPointer<BookLogic> self(this);
    co_await refreshBook();
    if (!self)
        co_return;
    // Only the list the article belongs to is read again. An article of another type is in neither
    // list, so there is nothing to reveal.
    if (article.type == ArticleType::chapter)
        co_await refreshCatalogNodes();
    else if (article.type == ArticleType::relate)
        co_await refreshRelateNodes();
    else
        co_return;
    if (self)
        reveal(article.id);
}

// The lists are not read again: the new row is written through the data of the node that shows it,
// and an open tab is told as well. An article without a node or a tab skips that step.
QCoro::Task<> BookLogic::onArticleUpdated(Article article)
{
    QPointer<BookLogic> self(this);
    co_await refreshBook();
    if (!self)
        co_return;
    if (const std::optional<OvNode> node = getNode(article.id); node && node->data)
        node->data->set(OvNodeData(OvNode::simpleOf(article)));
    if (TagLogic *tab = tabOf(article.id))
        tab->onStoredRowChanged(article);
}

// The whole catalogue is read again because the chapter now sits under another node. If it is not
// found there, for instance because a newer refresh discarded this one, nothing is revealed.
QCoro::Task<> BookLogic::onMovedToVolume(Article article)
{
    QPointer<BookLogic> self(this);
    co_await refreshCatalogNodes();
    if (!self)
        co_return;
    const std::optional<OvNode> node = getNode(article.id);
    if (!node || !node->data)
        co_return;
    node->data->set(OvNodeData(OvNode::simpleOf(article)));
    reveal(article.id);
}

// The lists are refreshed before the tab is closed. An article of another book skips the refreshes
// and goes straight to its tab.
QCoro::Task<> BookLogic::onArticleDeleted(Article article)
{
    QPointer<BookLogic> self(this);
    if (isThisBook(article.bookId)) {
        co_await refreshBook();
        if (!self)
            co_return;
        if (article.type == ArticleType::chapter)
            co_await refreshCatalogNodes();
        else if (article.type == ArticleType::relate)
            co_await refreshRelateNodes();
        if (!self)
            co_return;
    }
    // A copy, because closeTabPage changes m_tagLogics during the loop.
    const QList<TagLogic *> tabs = m_tagLogics.value();
    for (const TagLogic *tab : tabs) {
        if (tab->articleId() == article.id)
            closeTabPage(tab->articleRow());
    }
}

QCoro::Task<> BookLogic::onArticleSorted(QString type)
{
    if (type == ArticleType::chapter)
        co_await refreshCatalogNodes();
    else if (type == ArticleType::relate)
        co_await refreshRelateNodes();
}

// Any part of the book may have changed, so the book and both lists are read again, one after the
// other. The open tabs are compared with their stored rows last.
QCoro::Task<> BookLogic::onSyncSuccess(QStringList unsavedInBin)
{
    QPointer<BookLogic> self(this);
    co_await refreshBook();
    if (!self)
        co_return;
    co_await refreshCatalogNodes();
    if (!self)
        co_return;
    co_await refreshRelateNodes();
    if (self)
        co_await checkTabsAfterSync(std::move(unsavedInBin));
}

// Compares each open tab with its stored row: a tab whose row is gone is closed, one with unsaved
// text is left alone, and the others take a newer row over. unsavedInBin lists the articles for
// which no message is shown here.
QCoro::Task<> BookLogic::checkTabsAfterSync(QStringList unsavedInBin)
{
    QPointer<BookLogic> self(this);
    const QList<QPointer<TagLogic>> tabs = trackedTabs();
    for (const QPointer<TagLogic> &tab : tabs) {
        if (!tab)
            continue;
        // Copied before the wait, since the name and id are still needed for the message after the
        // tab has been closed.
        const Article shown = tab->articleRow();
        const std::optional<Article> row = co_await ArticleHelper::queryById(shown.id);
        if (!self)
            co_return;
        // Closed meanwhile (by the writer, or by a deletion event).
        if (!tab || !m_tagLogics.value().contains(tab.data()))
            continue;
        // Tested before the unsaved text, so a deleted chapter loses its tab even when the tab
        // still holds unsaved typing. This also ensures that row has a value in the branches
        // below.
        if (!isLive(row)) {
            closeTabPage(shown);
            qCInfo(lcBook) << "open chapter is gone after a sync";
            // The sync has told where its latest text went.
            if (unsavedInBin.contains(shown.id))
                continue;
            // Not waited for, so the remaining tabs are checked while the message is still open.
            TaskUtils::fireAndForget(
                UiBridge::instance().showMessage(QStringLiteral("未找到文章"),
                    QStringLiteral("文章\"") + shown.name + QStringLiteral("\"未找到"), QStringLiteral("知道了"), true),
                QStringLiteral("message of a chapter gone in a sync"));
        } else if (tab->isUnsaved()) {
            // What the writer typed last stays on screen: the save queue keeps it and stores it over the row.
            qCInfo(lcBook) << "open chapter with an unsaved text left as the writer has it after a sync";
        } else if (row->updateTime > shown.updateTime) {
            tab->takeOver(*row);
        }
    }
}
