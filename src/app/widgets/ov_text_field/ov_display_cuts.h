#pragma once

#include <QList>
#include <QString>

// Where a long paragraph is cut into several document blocks for display. Qt lays a paragraph out as one text
// layout and shapes it whole after every change, so a keystroke in a paragraph of 100,000 characters costs a layout
// of all of them; cut into blocks of a few thousand, a keystroke lays out its own block only. The cuts exist in the
// shown document alone: the field's text has no break there. Each cut is a text position (before the character at
// it); the document holds a paragraph separator there, so cut i's separator stands at document position
// position(i) + i.
//
// Text positions count the field's text, document positions the shown document. A text position at a cut has two
// document positions, the end of the piece before the separator and the start of the piece after it.
class OvDisplayCuts final
{
public:
    bool isEmpty() const { return m_cuts.isEmpty(); }
    qsizetype size() const { return m_cuts.size(); }
    const QList<int> &positions() const { return m_cuts; }
    int position(qsizetype index) const { return m_cuts.at(index); }
    int separatorAt(qsizetype index) const { return m_cuts.at(index) + int(index); }

    // The document position of a text position; at a cut, the start of the piece after it.
    int toDocument(int textPosition) const;
    // The same, but at a cut the end of the piece before it.
    int toDocumentBefore(int textPosition) const;
    int toText(int documentPosition) const;
    // The cut whose separator stands at the document position, or -1.
    qsizetype separatorIndex(int documentPosition) const;
    // The first cut at or after the text position.
    qsizetype lowerBound(int textPosition) const;

    // Whether a cut may stand at the text position: inside a paragraph, between two characters as the writer sees
    // them (never inside a surrogate pair, before a combining mark, beside a joiner or inside a flag).
    static bool fits(const QString &text, int position);
    // Where the paragraph holding the text position starts (0 for the first; a position past the end counts as
    // the end).
    static int paragraphStart(const QString &text, int position);

    struct TextEdit
    {
        int position = 0;
        int removed = 0;
        int added = 0;
    };
    // An edit of the document, in the document's positions before it: `removed` characters at `position` replaced
    // by `added` characters, none of them a cut; `text` is the field's text before it. Cut separators inside the
    // removed range are gone with it, later cuts move with the text. Returns the edit in text positions.
    TextEdit applyDocumentEdit(const QString &text, int position, int removed, int added);
    // Whether an edit at text position `at` of the piece that starts at the cut at `cut` can change where the line
    // before the cut ends. That line takes the piece's first word (up to the first place after the cut where a
    // line may break) if it fits, and whether a line may break there is decided by the few characters around it:
    // an edit past them leaves that line as it is.
    static bool reachesLineBefore(const QString &text, int cut, int at);

    // The document's text for [from, from + length) of the document, from the field's text (line breaks as "\n")
    // and the cuts, with every paragraph separator as U+2029.
    QString documentText(const QString &text, int from, int length) const;
    // The document's text for `text` standing at text position `offset`, with a paragraph separator before each of
    // `cuts` (ascending text positions inside it).
    static QString withCuts(QStringView text, int offset, const QList<int> &cuts);

    void insert(int textPosition);
    // Adds cuts (ascending, each between two cuts there are and at none) in one pass.
    void insertAll(const QList<int> &textPositions);
    void removeAt(qsizetype index);
    void clear();

    // Whether the piece after cut i starts where the line before it would end if the paragraph were laid out whole
    // (the view decides and marks it). A new cut is not aligned; an edit clears the marks of the cuts around it
    // whose line before it may have changed.
    bool isAligned(qsizetype index) const { return m_aligned.at(index); }
    void setAligned(qsizetype index, bool aligned) { m_aligned[index] = aligned; }
    void clearAligned() { m_aligned.fill(false); }

private:
    QList<int> m_cuts;
    QList<bool> m_aligned;
};
