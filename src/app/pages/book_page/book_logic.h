#pragma once

#include <memory>
#include <optional>

#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include "core/beans/ov_node.h"
#include "core/database/article/article.h"
#include "core/database/book/book.h"
#include "core/event/events.h"
#include "core/logic/logic_base.h"
#include "core/setting/quick_words_setting.h"
#include "core/utils/observable.h"
#include "pages/catalog_view/catalog_scene.h"

class QKeyEvent;
class CatalogLogic;
class FindBarLogic;
class TabController;
class TagLogic;

// The book open in the editing screen: its row, its two catalogue trees, the catalogues that show them, the open
// chapter tabs and the selected one. Follows every data change on the event bus and keeps the open tabs of each
// book in the preference store. Registered by type by the editing screen; everything else finds it there.
// GUI thread.
class BookLogic final : public LogicBase
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BookLogic)

public:
    static constexpr int maxTabs = 10;

    // The preference keys of a book's open tabs and of its selected tab.
    static QString tabIdsKey(const QString &bookId);
    static QString tabCurIdKey(const QString &bookId);

    explicit BookLogic(const Book &book, QObject *parent = nullptr);
    ~BookLogic() override;

    Observable<Book> &book() { return m_book; }
    QString bookId() const { return m_book.value().id; }
    // Volumes with their chapters, then the chapters outside every volume.
    ObservableList<OvNode> &catalogNodes() { return m_catalogNodes; }
    ObservableList<OvNode> &relateNodes() { return m_relateNodes; }

    // One catalogue per place, made on first use and kept for the life of the book.
    CatalogLogic *bookCatalogLogic();
    CatalogLogic *editorCatalogLogic();
    CatalogLogic *readerCatalogLogic();
    CatalogLogic *catalogLogic(CatalogScene scene);

    // The volume last chosen for a new or moved chapter ("" = outside every volume).
    Observable<QString> &selectVolumeId() { return m_selectVolumeId; }
    QuickWordsSetting &quickWords();
    // The confirmation of the phrase dialog: a text that QuickInputBarUtils::checkPhrase accepts is appended, or
    // replaces the phrase, and true says the dialog closes; any other text shows why for 4 s and stores nothing.
    // The edits of a phrase name it by the index and the text the view showed; they act where that phrase stands
    // when they run and do nothing once it is gone (a second tap on a removed chip removes nothing more).
    QCoro::Task<bool> addQuickWord(QString text);
    QCoro::Task<bool> updateQuickWord(qsizetype index, QString phrase, QString text);
    QCoro::Task<> removeQuickWord(qsizetype index, QString phrase);
    // Puts the phrase at position to of the list without it.
    QCoro::Task<> moveQuickWord(qsizetype from, QString phrase, qsizetype to);
    FindBarLogic *findBarLogic() const { return m_findBarLogic; }
    // Replaced as a whole by setTabController.
    TabController *tagPageTabController();
    Observable<TagLogic *> &curTagLogic() { return m_curTagLogic; }
    // The open tabs in bar order, at most maxTabs, with distinct articles.
    ObservableList<TagLogic *> &tagLogics() { return m_tagLogics; }
    Observable<bool> &isShowQuickWords() { return m_isShowQuickWords; }
    Observable<bool> &isShowLeftArea() { return m_isShowLeftArea; }
    ObservableList<QString> &fontFamilies() { return m_fontFamilies; }

    QCoro::Task<> refreshBook();
    QCoro::Task<> refreshCatalogNodes();
    QCoro::Task<> refreshRelateNodes();

    // The catalogue nodes in order, each volume followed by its chapters, then the related notes.
    std::optional<OvNode> getNode(const QString &id) const;
    // The tab of the article, or null.
    TagLogic *tabOf(const QString &articleId) const;

    // Selects the article's tab, opening it when needed (the leftmost tab closes past maxTabs). With clear, every
    // other tab closes first.
    void openTabPage(const Article &article, bool clear);
    // Only the article's id is used. Closing the selected tab selects its left neighbour.
    void closeTabPage(const Article &article);
    void closeAllTabPage();
    // The writer's close of one tab or of all: where a chapter's text is not stored, asked first
    // (ArticleCloseGuard), and nothing closes when the writer keeps it.
    void closeTabAsked(const Article &article);
    void closeAllTabsAsked();
    // Moves the tab at from to position to (counted before the removal); the selected tab stays selected.
    void sortTagViews(int from, int to);
    // A new tab controller over the tabs, selecting the index.
    void setTabController(int index);

    // Stores the open tabs and the selected one; callers do not wait for it.
    QCoro::Task<> recordLastOpenStatus();
    // Reopens the tabs stored for this book: at most maxTabs, each article once, only live articles of this book.
    QCoro::Task<> recoverLastOpenStatus();

    // The find-bar keys; never consumes the event.
    bool keyHandler(const QKeyEvent &event);

    // The commands of the editing screen's title bar on the selected tab; each toasts "未打开文章" when no tab is
    // open.
    void undo();
    void redo();
    void smartCompose();
    void insertSymbol(const QString &text);

    // Writes every open composition into its text and waits until every text save issued so far is stored: the
    // editing screen awaits it before it closes, and the program before it quits.
    QCoro::Task<> finishSaves();
    // finishSaves, then the writer is asked about every text still not stored (ArticleCloseGuard): true when the
    // editing screen may close.
    QCoro::Task<bool> mayCloseEditor();

    // Set while a replacement in the whole book runs: the tabs take no typing meanwhile.
    Observable<bool> &isReplacingBook() { return m_isReplacingBook; }
    // Replaces find by replace in the names and texts of every chapter and note of the book, after the writer's
    // confirmation; the open tabs then show the stored texts (with a fresh undo history) and closeRequested asks
    // the editing screen to close. Refuses an empty find or replace text and equal texts. True when it ran.
    QCoro::Task<bool> replaceWithBook(QString find, QString replace);
    // The confirmation and the replacement themselves (no checks of the texts).
    QCoro::Task<bool> showReplaceWithBook(QString find, QString replace);

    static const QString noOpenArticle;
    static const QString bookMissing;
    static const QString replaceBookTitle;
    static const QString replaceBookDone;
    static QString replaceBookMessage(const QString &bookName);

Q_SIGNALS:
    // The editing screen goes back to where it was opened from (after a replacement in the whole book).
    void closeRequested();

protected:
    void onInit() override;
    void onClose() override;

private:
    void initEventBus();
    void onEvent(const Event &event);
    bool isThisBook(const QString &bookId) const { return bookId == m_book.value().id; }
    void reveal(const QString &id);
    void removeTabAt(qsizetype index);
    // Closes the tabs of the articles (every tab when ids is empty) once ArticleCloseGuard allows it.
    QCoro::Task<> closeTabsAsked(QStringList ids);
    // The open tabs, each watched, for work that awaits between tabs (a tab may close meanwhile).
    QList<QPointer<TagLogic>> trackedTabs() const;
    void onTabIndexChanged(int index);

    QCoro::Task<> onVolumeChanged(QString volumeId);
    QCoro::Task<> onVolumeDeleted();
    QCoro::Task<> onArticleAdded(Article article);
    QCoro::Task<> onArticleUpdated(Article article);
    QCoro::Task<> onMovedToVolume(Article article);
    QCoro::Task<> onArticleDeleted(Article article);
    QCoro::Task<> onArticleSorted(QString type);
    QCoro::Task<> onSyncSuccess(QStringList unsavedInBin);
    // A tab whose text is unsaved keeps it; one whose chapter is gone closes, and the writer is told unless the
    // chapter is among unsavedInBin (the sync told where its text went).
    QCoro::Task<> checkTabsAfterSync(QStringList unsavedInBin);
    QCoro::Task<> loadFontFamilies();

    Observable<Book> m_book;
    ObservableList<OvNode> m_catalogNodes;
    ObservableList<OvNode> m_relateNodes;
    CatalogLogic *m_bookCatalogLogic = nullptr;
    CatalogLogic *m_editorCatalogLogic = nullptr;
    CatalogLogic *m_readerCatalogLogic = nullptr;
    Observable<QString> m_selectVolumeId;
    std::unique_ptr<QuickWordsSetting> m_quickWords;
    FindBarLogic *m_findBarLogic = nullptr;
    TabController *m_tabController = nullptr;
    Observable<TagLogic *> m_curTagLogic{nullptr};
    ObservableList<TagLogic *> m_tagLogics;
    Observable<bool> m_isShowQuickWords{false};
    Observable<bool> m_isReplacingBook{false};
    QMetaObject::Connection m_eventSubscription;
    Observable<bool> m_isShowLeftArea{true};
    ObservableList<QString> m_fontFamilies;

    // A rebuild issued later wins even when an earlier one finishes after it.
    quint64 m_catalogGeneration = 0;
    quint64 m_relateGeneration = 0;
};
