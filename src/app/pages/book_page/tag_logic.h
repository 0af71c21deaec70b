#pragma once

#include <memory>
#include <optional>

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include "core/beans/words_bean.h"
#include "core/database/article/article.h"
#include "core/utils/observable.h"
#include "core/utils/undo_utils.h"
#include "widgets/ov_text_field/find_bean.h"
#include "widgets/ov_text_field/ov_find_utils.h"
#include "widgets/ov_text_field/ov_input_filters.h"
#include "widgets/ov_text_field/ov_text_value.h"

class BookLogic;
class OvFocusNode;
class OvTextEditingController;

// One open chapter tab of the open book: the chapter's row, the controllers and focus nodes of its title and
// body, its undo history, its selection word count and its find state. Owned by the book's logic. GUI thread.
//
// Saving. The tab follows its two controllers itself: every committed change of the title or the body (typing,
// a committed input-method composition, a paste, an undo or redo step, a replacement, an inserted symbol) starts
// a save of the whole field text at once, without debounce, through the ordered per-chapter save queue of
// ArticleHelper; the stored row is then read back into article() without its text, which the tab holds already
// (the body as last committed). Nothing is saved while a composition is open, nor for a change that leaves the
// text as it was, nor for a text the program writes (takeOver). The tab never owns a save: the queue finishes it
// even when the tab is gone, and closing a tab, the editing screen or the program waits for
// ArticleHelper::waitForSaves / flushPendingSaves (BookLogic::finishSaves).
//
// Undo. Each committed change of a field is one step of undoUtils(), holding the changed piece and the
// selections around it. Program-made edits go through setText / setTitle / setTitleAndText: one step each,
// reported and saved like typing. The documents' own undo is off.
//
// The editing view attaches each field with TagFieldBinding::bind, which installs inputFilters(), the focus
// node, the Tab indent, the undo keys and the find reveal. The view connects nothing for saving.
class TagLogic final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TagLogic)

public:
    // A chapter longer than this (by the word-count setting) warns once.
    static constexpr qint64 wordsLimit = 120000;
    // The title is one line of at most this many characters.
    static constexpr int titleMaxLength = 100;
    // The selection is counted once it has stayed the same this long.
    static constexpr int selectionCountDelayMs = 30;
    // The find counts are read this long after a change, as the view redraws its marks.
    static constexpr int findCountDelayMs = 100;

    TagLogic(const Article &article, BookLogic *bookLogic);
    ~TagLogic() override;

    BookLogic *bookLogic() const { return m_bookLogic; }
    // The row shown in the tab, replaced by the stored row after each save (its text the body as last committed).
    Observable<Article> &article() { return m_article; }
    const Article &articleRow() const { return m_article.value(); }
    const QString &articleId() const { return m_article.value().id; }
    OvTextEditingController *titleController() const { return m_titleController; }
    OvTextEditingController *textController() const { return m_textController; }
    OvFocusNode *titleFocusNode() const { return m_titleFocusNode; }
    // Tab pressed in the body inserts "　　" through insertSymbol.
    OvFocusNode *textFocusNode() const { return m_textFocusNode; }
    UndoUtils &undoUtils() { return m_undoUtils; }
    bool wordsLimitWarned() const { return m_wordsLimitWarned; }
    // The counts of the body selection, none while nothing is selected in the focused body.
    Observable<std::optional<WordsBean>> &selectWordsBean() { return m_selectWordsBean; }
    // "35字 / 2048字" while a selection is counted, else "2048字", by the word-count setting.
    QString getWordsNumShow() const;

    // The input filters of the title (isTitle: one line, the formatting, at most titleMaxLength characters) or of
    // the body (the formatting). TagFieldBinding installs them.
    QList<OvInputFilter> inputFilters(bool isTitle) const;

    // The row with the name and text that the save queue keeps for it after a failed save in place of the stored
    // ones: what the writer has of the chapter.
    static Article withUnsaved(Article row);

    // A newer row of the chapter arrived (from the server): the tab shows its title and text. The program writes
    // them, so nothing is saved, and the undo history starts afresh so no step can bring the old text back.
    void takeOver(const Article &row);
    // The stored row changed elsewhere (an event of the bus): a rename made outside the tab reaches the title
    // field, so a later save of the tab keeps the new name.
    void onStoredRowChanged(const Article &row);

    // The tab became, or stopped being, the selected one.
    void onShow();
    void onHide();

    // Inserts text at the caret of the focused field (a pair with the caret between while isTwinSymbol is on
    // and text opens one), as one undo step; nothing when neither field has the focus.
    void insertSymbol(const QString &text);
    // Replace the body, the title or both as one undo step (nothing when the texts stay the same). An open
    // composition is committed first. The title keeps to one line of titleMaxLength characters.
    void setText(const OvTextValue &value);
    void setTitle(const OvTextValue &value);
    void setTitleAndText(const OvTextValue &titleValue, const OvTextValue &textValue);
    // Undo and redo of this tab; each commits an open composition first. A step restores the text and selection
    // it recorded and is saved like typing.
    void undo();
    void redo();
    // Re-formats the whole body in one undo step and toasts "智能排版完成".
    void smartCompose();
    // Writes an open input-method composition of either field into its text, as the writer would by ending it, and
    // the rest of a paste still going in.
    void commitComposition();

    void checkWordsLimit();
    // Jumps the tab's view to its end (the view listens to scrollToBottomRequested).
    void scrollToBottom();

    // The field's report of a changed body or title: stores it and shows the stored row.
    QCoro::Task<> saveText(QString text);
    QCoro::Task<> saveTitle(QString title);
    // Completes when every save of this tab issued so far is stored, or has failed and is kept for another try.
    QCoro::Task<> waitForSaves();
    // The chapter holds a text or title whose save failed and that is not stored yet (ArticleSaveStatus); the tab
    // and the chapter's catalogue row say so.
    bool isUnsaved() const;

    // Find and replace in this tab. Matches are exact, case-sensitive, literal text, without overlap, numbered
    // over the title's matches followed by the body's.
    Observable<int> &findIndex() { return m_findIndex; }
    Observable<int> &findCount() { return m_findCount; }
    // Counter text of the find field: "findIndex + 1/findCount".
    QString findCounterText() const;
    // Marks word in both fields; findCountDelayMs later the count is taken and the first match becomes current.
    void find(const QString &word);
    void findNext();
    void findPrev();
    void setFindIndex(int index, bool isScroll = true);
    // The title's matches followed by the body's, for the fields' current find word.
    QList<FindBean> findList() const;
    int titleFindCount() const;
    // findCountDelayMs later: findCount := the number of matches; the current match stays while the text still has
    // it, else the first match becomes current (none when there are none).
    void refreshFindCount();
    // Gives the body the keyboard focus as the find bar closes: the caret after the current match when the body
    // holds it, else where the caret stood, which finding leaves alone.
    void focusTextAfterFind();
    // Replaces the current match, computed from the text as it is now, in one undo step; the next match after
    // the inserted text becomes current (after the last one, the first). False when nothing was replaced.
    bool replaceSingle(const QString &find, const QString &replace);
    // Replaces every match in title and body in one undo step and toasts "替换完成".
    bool replaceArticle(const QString &find, const QString &replace);
    // Replaces in every chapter and note of the book after the writer's confirmation (BookLogic::replaceWithBook).
    QCoro::Task<bool> replaceWithBook(QString find, QString replace);

    // The toasts and texts of this tab.
    static const QString smartComposeDone;
    static const QString replaceDone;
    static const QString emptyFindOrReplace;
    static const QString sameFindAndReplace;
    static const QString nothingToReplace;
    static const QString wordsLimitTitle;
    static const QString wordsLimitMessage;
    static const QString wordsLimitButton;

    // The common checks of the replace operations; shows their toast and returns false when one fails.
    static bool checkReplaceTexts(const QString &find, const QString &replace);

Q_SIGNALS:
    // The undo history of the tab was dropped.
    void historyReset();
    // The view shows the position of the title (inTitle) or the body in the middle of the view.
    void revealRequested(bool inTitle, int position);
    void scrollToBottomRequested();
    // isUnsaved() changed.
    void unsavedChanged();

private:
    enum class Field
    {
        Title,
        Text
    };
    struct FieldEdit;
    struct FieldState;

    FieldState &state(Field field);
    const FieldState &state(Field field) const;
    void onValueChanged(Field field);
    void recordTyped(Field field, const OvTextValue &before, const OvTextValue &after);
    // `changed`, when given, holds every difference between the two texts (in after's coordinates); `inserted`, when
    // not empty, is what the edit put into after's text at `insertedAt`, kept as it is where it is all the edit added.
    static std::shared_ptr<const FieldEdit> makeEdit(Field field, const OvTextValue &before, const OvTextValue &after,
        const std::optional<OvChangedRange> &changed = std::nullopt, const QString &inserted = QString(),
        int insertedAt = -1);
    std::shared_ptr<const FieldEdit> editOf(Field field, const OvTextValue &after) const;
    std::shared_ptr<const FieldEdit> replaceAllEditOf(Field field, const QString &find, const QString &replace) const;
    void applyEdit(const FieldEdit &edit, bool forward);
    void addStep(QList<std::shared_ptr<const FieldEdit>> edits, bool focus);
    OvTextValue titleRules(const OvTextValue &oldValue, OvTextValue value) const;
    void programWrite(Field field, const QString &text);
    QCoro::Task<> takeStoredName();
    QCoro::Task<> warnWordsLimit();
    void onTextSelectionChanged();
    QCoro::Task<> countSelection(QString text, quint64 generation);
    // Shows the stored row, read without its text, unless a re-read issued later was shown already.
    QCoro::Task<> showStoredRow(QString id, quint64 generation);
    // A save of the part that failed was stored by the queue's retry: the tab shows the stored row as after a
    // keystroke's save, the word-limit warning included.
    void onStoredAgain(bool text);
    QCoro::Task<> showStoredAgain(quint64 generation, bool text);
    QList<FindBean> matchesNow(Field field, const QString &find) const;

    BookLogic *m_bookLogic = nullptr;
    Observable<Article> m_article;
    OvTextEditingController *m_titleController = nullptr;
    OvTextEditingController *m_textController = nullptr;
    OvFocusNode *m_titleFocusNode = nullptr;
    OvFocusNode *m_textFocusNode = nullptr;
    UndoUtils m_undoUtils;
    std::unique_ptr<FieldState> m_title;
    std::unique_ptr<FieldState> m_text;
    bool m_wordsLimitWarned = false;
    Observable<std::optional<WordsBean>> m_selectWordsBean;
    quint64 m_selectionGeneration = 0;
    OvFocusNode *m_lastFocusNode = nullptr;
    bool m_wasKeyboardShown = false;

    // A re-read issued later wins over one issued earlier that finishes after it.
    quint64 m_rereadIssued = 0;
    quint64 m_rereadApplied = 0;
    // The re-read of the newest text (title) save that failed, 0 for none: shown once the save queue stores that
    // part after all.
    quint64 m_failedTextReread = 0;
    quint64 m_failedTitleReread = 0;
    // Names this tab has sent to the database and not yet seen stored: while one is on its way, the stored name
    // is the tab's own and the field keeps what the writer typed.
    QStringList m_titlesInFlight;

    Observable<int> m_findIndex{-1};
    Observable<int> m_findCount{0};
};
