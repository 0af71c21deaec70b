#pragma once

#include <memory>
#include <optional>

#include <QList>
#include <QObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>
#include <QTextCursor>

#include "widgets/ov_text_field/ov_display_cuts.h"
#include "widgets/ov_text_field/ov_find_utils.h"
#include "widgets/ov_text_field/ov_text_value.h"

class QTextDocument;
class QTimer;
class OvLineHeightLayout;

// The text of one field, its selection and its find marks. Owns the document the field shows, so a logic
// object can hold, read and write the text without any widget. At most one OvTextField shows it at a time.
//
// text() is a mirror of the document patched from QTextDocument::contentsChange, so reading it costs nothing
// even at a million characters (toPlainText() would rebuild the string and rewrite U+00A0 and U+2028).
//
// With a piece length set, paragraphs longer than twice that length are shown as several document blocks
// (OvDisplayCuts): the document then holds a paragraph separator at each cut that text() does not have. Every
// position this class takes or gives counts text(); toDocumentPosition() and toTextPosition() convert.
class OvTextEditingController final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvTextEditingController)

public:
    // Who writes a text. The program's writes (loading a chapter, a value from the server) are never reported
    // as edits; the user's writes made through the program (an undo step, a replacement, an inserted symbol)
    // are reported by the field like typing.
    enum class Origin
    {
        Program,
        User
    };

    // Marks the edits made while it lives as one user input: the field reports them once, when it ends.
    class EditScope final
    {
    public:
        EditScope(OvTextEditingController *controller, bool fromInput);
        ~EditScope();
        EditScope(const EditScope &) = delete;
        EditScope &operator=(const EditScope &) = delete;

    private:
        friend class OvTextEditingController;
        QPointer<OvTextEditingController> m_controller;
    };

    explicit OvTextEditingController(const QString &text = QString(), QObject *parent = nullptr);
    ~OvTextEditingController() override;

    QTextDocument *document() const { return m_document; }

    // Paragraphs longer than twice `characters` are cut for display into pieces of about that length; 0 (the
    // default) shows every paragraph as one block. The document must keep no undo steps of its own.
    void setPieceLength(int characters);
    int pieceLength() const { return m_pieceLength; }
    const OvDisplayCuts &displayCuts() const { return m_cuts; }
    int toDocumentPosition(int textPosition) const { return m_cuts.toDocument(textPosition); }
    int toDocumentPositionBefore(int textPosition) const { return m_cuts.toDocumentBefore(textPosition); }
    int toTextPosition(int documentPosition) const { return m_cuts.toText(documentPosition); }
    // For the view: moves cut `index` to the text position (removes it with -1) and marks it aligned; the text
    // stays as it is. Refused (false) where a cut may not stand.
    bool moveCut(qsizetype index, int textPosition);
    void setCutAligned(qsizetype index, bool aligned = true) { m_cuts.setAligned(index, aligned); }
    void clearCutAlignment() { m_cuts.clearAligned(); }
    // The document is being written (a cut put in or taken out, a text written with its cuts): until it is done, the
    // list of cuts and the document's separators disagree, and what the document reports meanwhile (a shorter
    // document scrolling the view) must not move cuts. moveCut() refuses then.
    bool isWritingCuts() const { return m_cutWrites > 0 || m_cutTextWrites > 0; }
    OvLineHeightLayout *layout() const { return m_layout; }

    // Implicitly shared; hand it to a save as it is.
    const QString &text() const { return m_text; }
    OvTextValue value() const;
    // The selection as a cursor on the document (the field's own cursor while one is shown); document positions.
    QTextCursor cursor() const;

    // An input-method composition is open (its text is not part of text() until it is committed).
    bool isComposing() const { return m_composingAt >= 0; }
    int composingPosition() const { return m_composingAt; }

    // Line breaks arrive as "\n" ("\r\n", "\r", U+2029 and the two characters the document takes for frame marks,
    // U+FDD0 and U+FDD1, become "\n"). Only the changed range of the document
    // is rewritten, so a replacement in a long text lays out the changed paragraphs alone.
    void setText(const QString &text, Origin origin = Origin::Program);
    void setValue(const OvTextValue &value, Origin origin = Origin::Program);
    void setSelection(int base, int extent);
    // The user's edit of the document at a cursor of it: its selection replaced by the text (line breaks as in
    // setText), the cursor after it. A long paragraph in it goes into the document in pieces at once. With pieces
    // on, a text longer than writeStep goes in in steps of about that length (the first one shorter, as its turn has
    // read the whole text already), one per turn of the event loop, so the window goes on meanwhile: the cursor and
    // text() grow step by step, the pieces of each step are evened out in the turn after it, and the whole text is
    // reported as one edit once its last step is in. Any other edit, input or write of the field first writes the
    // rest at once.
    void insertText(QTextCursor &cursor, const QString &text);
    static constexpr int writeStep = 256 * 1024;
    // What the last insertText put in, at which text position, for as long as the text has not changed since
    // (an empty text otherwise): lets whoever holds the text from before keep what the insert added without copying
    // millions of characters out of the new text.
    struct Insertion
    {
        int position = 0;
        QString text;
    };
    const Insertion &lastInsertion() const { return m_lastInsertion; }
    // A text given to insertText is still being written in steps.
    bool isWriting() const { return m_writing != nullptr; }
    // Writes at once what is left of a text being written in steps.
    void finishWriting();

    const QString &findText() const { return m_findText; }
    int findIndex() const { return m_findIndex; }
    // Sets the text to mark (empty: no marks) and clears the current match.
    void find(const QString &text);
    void setFindIndex(int index);
    // Every match of findText() in the text, left to right and without overlap; none runs across an open
    // composition. Counted on the mirror when the find text changed; after an edit or a composition only the
    // matches around the changed range are searched again and the others shifted, so a keystroke costs the
    // same however many matches there are.
    const QList<FindBean> &findBeans() const;

    // Where the text now differs from the one it was when markDiffBase() was last called, if `base` is that text
    // (the same string, not an equal copy): every difference lies inside the range. Empty otherwise. Lets a holder
    // of the previous text find what changed without comparing a million characters.
    std::optional<OvChangedRange> changedSince(const QString &base) const;
    void markDiffBase();

    // For OvTextField: the value last reported (or remembered) and the composition state of its view.
    const OvTextValue &reportedValue() const { return m_reported; }
    void setReportedValue(const OvTextValue &value) { m_reported = value; }
    void setComposingPosition(int position);
    // Writes a filtered value over the input it was made from, as part of the same undo step.
    void applyCorrection(const OvTextValue &value);
    // While a paste is being reported: the text it brought, with its line breaks as they came ("\r" included),
    // which the document has turned into paragraphs already. Empty for every other input.
    const QString &pastedText() const { return m_pastedText; }
    void setPastedText(const QString &text) { m_pastedText = text; }
    // The view's caret, where the writer put it, is the selection from now on, also where no move was reported.
    void takeViewCaret();
    void attachView(QPlainTextEdit *view);
    void detachView(QPlainTextEdit *view);
    QPlainTextEdit *view() const { return m_view; }

Q_SIGNALS:
    // The text or the selection changed, whoever changed it.
    void valueChanged();
    void findChanged();
    // For the field: text changed outside a program write; fromInput says the change came from the field's
    // own input events, so its input filters may still correct it.
    void edited(bool fromInput);

private:
    void onContentsChange(int position, int removed, int added);
    void onViewCursorChanged();
    void write(const QString &text, bool joinPrevious);
    void endScope();
    void touchValue();
    void noteChangeForMatches(int position, int removed, int added);
    QString documentText(int position, int length) const;
    void applyTextEdit(int position, int removed, const QString &inserted);
    void noteTextEdit(const OvDisplayCuts::TextEdit &edit, const QString &inserted);
    void replaceRange(QTextCursor &cursor, int start, int end, const QString &middle, bool joinPrevious);
    void writeStepOf(bool last);
    QList<int> cutsForWrite(int start, int end, const QString &middle) const;
    QString spareBuffer(qsizetype size);
    void prepareSpareTexts();
    void notePieceChange(int position, int removed, int added);
    void repiece();
    // Evens out now the pieces of the range waiting for it that lie before `limit` (a text position); the rest waits.
    void repieceBefore(int limit);
    // Where the piece holding the text position starts: the cut before it or its paragraph's start, if later.
    int pieceStart(int textPosition) const;
    void repieceRange(int from, int to);
    void repieceParagraph(int start, int end, int from, int to);
    void insertCut(int textPosition);
    void removeCut(qsizetype index);

    QTextDocument *m_document = nullptr;
    OvLineHeightLayout *m_layout = nullptr;
    QString m_text;
    // Buffers of earlier texts, for the next text when the present one is shared (see spareBuffer).
    QList<QString> m_spareTexts;
    OvDisplayCuts m_cuts;
    int m_pieceLength = 0;
    // Cuts being written into the document: their changes leave the text as it is.
    int m_cutWrites = 0;
    // Texts being written into the document by this controller: the writer notes the edit itself.
    int m_cutTextWrites = 0;
    // Where paragraphs may need cutting again (text positions), once no composition is open.
    std::optional<std::pair<int, int>> m_piecesDirty;
    bool m_repieceQueued = false;
    QTextCursor m_cursor;
    bool m_selectionValid = false;
    QPointer<QPlainTextEdit> m_view;

    // A text insertText writes in steps: what is written of it, where the rest goes (a text position) and the
    // scope that keeps the whole text one edit.
    struct StepWrite
    {
        QString text;
        qsizetype written = 0;
        int at = 0;
        std::unique_ptr<EditScope> scope;
    };
    std::unique_ptr<StepWrite> m_writing;
    QTimer *m_stepTimer = nullptr;
    Insertion m_lastInsertion;

    int m_scopeDepth = 0;
    // The view's selection (document positions) when the input under way began, until its first edit.
    std::optional<std::pair<int, int>> m_inputSelection;
    bool m_scopeFromInput = false;
    bool m_pendingEdit = false;
    bool m_pendingValue = false;
    bool m_programWrite = false;
    bool m_correcting = false;
    int m_composingAt = -1;
    OvTextValue m_reported;
    QString m_pastedText;

    QString m_findText;
    int m_findIndex = -1;
    mutable QList<FindBean> m_beans;
    mutable bool m_beansStale = true;
    // The text changed there since m_beans were counted, and the composition they were counted around.
    mutable std::optional<OvChangedRange> m_beansChange;
    mutable int m_beansSplit = -1;

    // The text as it was at markDiffBase() and where it has changed since (unknown after a whole rewrite).
    QString m_diffBase;
    OvChangedRange m_diffRange;
    bool m_diffKnown = false;
    bool m_diffChanged = false;
};
