#include "widgets/ov_text_field/ov_text_editing_controller.h"

#include <algorithm>

#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

#include "core/utils/string_utils.h"
#include "widgets/ov_text_field/ov_line_height_layout.h"
#include "widgets/ov_text_field/ov_text_diff.h"

namespace {

// Texts of at least this many characters keep the buffers of their earlier versions for reuse
// (OvTextEditingController::spareBuffer): a fresh buffer that large comes as new pages from the system, each
// written for the first time at a cost, and would be taken at every keystroke while a save holds the text
// before it. At most keptSpareTexts are kept; a field being typed in has preparedSpareTexts ready.
constexpr qsizetype spareTextLength = 64 * 1024;
constexpr qsizetype keptSpareTexts = 4;
constexpr qsizetype preparedSpareTexts = 2;

// Room to grow, so that typing on does not outgrow a buffer at once.
qsizetype spareCapacity(qsizetype size)
{
    return size + size / 16;
}

// A spare buffer the next text of `size` characters can be written into: no one else holds it and it is large enough.
bool isReusable(const QString &spare, qsizetype size)
{
    return spare.isDetached() && spare.capacity() >= size;
}

// The first step of a text written in steps, in the turn of the input that brought it.
constexpr qsizetype firstWriteStep = OvTextEditingController::writeStep / 8;

// Where a step of a text written in steps may end, at or after `from`: between two characters as the writer sees
// them, so no step holds half of one.
qsizetype stepEnd(const QString &text, qsizetype from)
{
    qsizetype at = from;
    while (at < text.size() && !OvDisplayCuts::fits(text, int(at)) && text.at(at) != u'\n' && text.at(at - 1) != u'\n')
        ++at;
    return at;
}

// The document makes a paragraph of each of these; the text has a line break there.
bool makesParagraph(QChar c)
{
    return c == u'\r' || c == QChar::ParagraphSeparator || c == QChar(0xFDD0) || c == QChar(0xFDD1);
}

QString normalizedBreaks(const QString &text)
{
    if (std::none_of(text.cbegin(), text.cend(), makesParagraph))
        return text;
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (QChar &c : out) {
        if (makesParagraph(c))
            c = u'\n';
    }
    return out;
}

} // namespace

OvTextEditingController::EditScope::EditScope(OvTextEditingController *controller, bool fromInput)
    : m_controller(controller)
{
    if (!controller)
        return;
    // A text still being written in steps is one edit of its own, before this one.
    controller->finishWriting();
    if (controller->m_scopeDepth++ == 0 && fromInput && controller->m_view) {
        const QTextCursor c = controller->m_view->textCursor();
        if (c.hasSelection())
            controller->m_inputSelection = std::pair{c.selectionStart(), c.selectionEnd()};
    }
    controller->m_scopeFromInput = controller->m_scopeFromInput || fromInput;
}

OvTextEditingController::EditScope::~EditScope()
{
    if (m_controller)
        m_controller->endScope();
}

OvTextEditingController::OvTextEditingController(const QString &text, QObject *parent)
    : QObject(parent)
    , m_document(new QTextDocument(this))
{
    m_layout = new OvLineHeightLayout(m_document);
    m_document->setDocumentLayout(m_layout);
    m_document->setDocumentMargin(0);
    m_cursor = QTextCursor(m_document);
    connect(m_document, &QTextDocument::contentsChange, this, &OvTextEditingController::onContentsChange);
    m_stepTimer = new QTimer(this);
    m_stepTimer->setSingleShot(true);
    m_stepTimer->setInterval(0);
    connect(m_stepTimer, &QTimer::timeout, this, [this] { writeStepOf(false); });
    if (!text.isEmpty())
        setText(text);
}

OvTextEditingController::~OvTextEditingController()
{
    // A paste still going in ends with the field: nothing is reported from a controller being destroyed.
    if (m_writing)
        m_writing->scope->m_controller = nullptr;
    // The view must not keep pointing at a document that is about to go.
    if (m_view)
        m_view->setDocument(nullptr);
}

OvTextValue OvTextEditingController::value() const
{
    OvTextValue value{m_text};
    if (m_selectionValid) {
        const QTextCursor c = cursor();
        value.base = m_cuts.toText(c.anchor());
        value.extent = m_cuts.toText(c.position());
    }
    return value;
}

QTextCursor OvTextEditingController::cursor() const
{
    return m_view ? m_view->textCursor() : m_cursor;
}

void OvTextEditingController::setText(const QString &text, Origin origin)
{
    setValue(OvTextValue{text}, origin);
}

void OvTextEditingController::setValue(const OvTextValue &value, Origin origin)
{
    EditScope scope(this, false);
    const QString text = normalizedBreaks(value.text);
    m_programWrite = origin == Origin::Program;
    write(text, false);
    m_programWrite = false;
    if (value.hasSelection()) {
        setSelection(value.base, value.extent);
    } else {
        m_selectionValid = false;
        touchValue();
    }
    if (origin == Origin::Program) {
        m_document->clearUndoRedoStacks();
        m_reported = this->value();
    }
}

void OvTextEditingController::setSelection(int base, int extent)
{
    finishWriting();
    const int length = int(m_text.size());
    base = qBound(0, base, length);
    extent = qBound(0, extent, length);
    // A selection that ends at a cut ends before its separator: text put in place of the selection must not take
    // the separator with it, or a line break typed there would be taken for the cut.
    const auto place = [&](int position, bool isEnd) {
        return isEnd ? m_cuts.toDocumentBefore(position) : m_cuts.toDocument(position);
    };
    QTextCursor c(m_document);
    c.setPosition(place(base, base > extent));
    c.setPosition(place(extent, extent > base), QTextCursor::KeepAnchor);
    m_cursor = c;
    m_selectionValid = true;
    if (m_view)
        m_view->setTextCursor(c);
    touchValue();
}

void OvTextEditingController::find(const QString &text)
{
    // Half a character would match inside whole ones.
    m_findText = StringUtils::wellFormed(text);
    m_findIndex = -1;
    m_beansStale = true;
    Q_EMIT findChanged();
}

void OvTextEditingController::setFindIndex(int index)
{
    m_findIndex = index;
    Q_EMIT findChanged();
}

const QList<FindBean> &OvTextEditingController::findBeans() const
{
    if (m_beansStale) {
        m_beans = OvFindUtils::findAll(m_text, m_findText, m_composingAt);
        m_beansStale = false;
        m_beansSplit = m_composingAt;
        m_beansChange.reset();
        return m_beans;
    }
    // A composition opened, closed or moved: matches may now run across its old place and must not run
    // across its new one.
    if (m_beansSplit != m_composingAt) {
        for (const int position : {m_beansSplit, m_composingAt}) {
            if (position < 0)
                continue;
            if (m_beansChange)
                m_beansChange->addPosition(position);
            else
                m_beansChange = OvChangedRange{position, position, 0};
        }
        m_beansSplit = m_composingAt;
    }
    if (m_beansChange) {
        OvFindUtils::update(m_beans, m_text, m_findText, m_composingAt, *m_beansChange);
        m_beansChange.reset();
    }
    return m_beans;
}

std::optional<OvChangedRange> OvTextEditingController::changedSince(const QString &base) const
{
    if (!m_diffKnown || base.constData() != m_diffBase.constData() || base.size() != m_diffBase.size())
        return std::nullopt;
    return m_diffChanged ? m_diffRange : OvChangedRange{};
}

void OvTextEditingController::markDiffBase()
{
    m_diffBase = m_text;
    m_diffKnown = true;
    m_diffChanged = false;
}

void OvTextEditingController::setComposingPosition(int position)
{
    if (position == m_composingAt)
        return;
    const bool ended = m_composingAt >= 0 && position < 0;
    m_composingAt = position;
    // Whatever changed while composing (a selection typed over, then a cancelled composition) is due now.
    if (ended)
        m_pendingEdit = true;
}

void OvTextEditingController::applyCorrection(const OvTextValue &value)
{
    EditScope scope(this, false);
    m_correcting = true;
    write(normalizedBreaks(value.text), true);
    m_correcting = false;
    if (value.hasSelection())
        setSelection(value.base, value.extent);
}

void OvTextEditingController::attachView(QPlainTextEdit *view)
{
    Q_ASSERT(!m_view || m_view == view);
    m_view = view;
    view->setDocument(m_document);
    if (m_selectionValid)
        view->setTextCursor(m_cursor);
    connect(view, &QPlainTextEdit::cursorPositionChanged, this, &OvTextEditingController::onViewCursorChanged);
    connect(view, &QPlainTextEdit::selectionChanged, this, &OvTextEditingController::onViewCursorChanged);
    QTimer::singleShot(0, this, &OvTextEditingController::prepareSpareTexts);
}

void OvTextEditingController::detachView(QPlainTextEdit *view)
{
    if (m_view != view)
        return;
    finishWriting();
    m_cursor = view->textCursor();
    disconnect(view, nullptr, this, nullptr);
    m_view = nullptr;
    m_composingAt = -1;
    // A field out of view keeps one copy of its text.
    m_spareTexts.clear();
}

void OvTextEditingController::takeViewCaret()
{
    if (m_view)
        onViewCursorChanged();
}

void OvTextEditingController::onViewCursorChanged()
{
    // A cut written before or after the caret moves it in the document, not in the text; during a write the view's
    // caret is read with the cuts from before it.
    if (isWritingCuts())
        return;
    m_selectionValid = true;
    touchValue();
}

void OvTextEditingController::onContentsChange(int position, int removed, int added)
{
    if (m_cutWrites > 0 || m_cutTextWrites > 0)
        return;
    const int newLength = m_document->characterCount() - 1;
    const int oldLength = int(m_text.size() + m_cuts.size());
    // Qt counts the document's closing paragraph separator in some changes (a whole replacement): clamp to
    // the old document and derive the added length from the new size, which is always right. A report that does
    // not fit the two lengths is taken as a change of everything.
    int from = position;
    int cut = qBound(0, qMin(removed, oldLength - position), oldLength);
    int put = newLength - (oldLength - cut);
    if (position < 0 || position > oldLength || put < 0 || position + put > newLength) {
        from = 0;
        cut = oldLength;
        put = newLength;
    }
    // Qt reports whole paragraphs (every input-method commit names its paragraph): compare the old and new
    // document text of the range to find what really changed, so the cut separators it holds stay where they are.
    const QString before = m_cuts.documentText(m_text, from, cut);
    const QString after = documentText(from, put);
    qsizetype prefix = OvTextDiff::commonPrefix(before, after);
    // How many characters at the range's end may count as kept.
    qsizetype keptAtEnd = before.size();
    // What the writer typed over a selection replaced all of it. A selection the writer made may take a cut
    // separator at either end (dragged to the start of a piece, moved over a boundary with the keys); a line
    // break typed over it looks like that separator left in place, and only the selection tells the two apart.
    if (const auto selection = std::exchange(m_inputSelection, std::nullopt);
        selection && from <= selection->first && selection->second <= from + cut) {
        prefix = qMin(prefix, qsizetype(selection->first - from));
        keptAtEnd = from + cut - selection->second;
    }
    if (prefix == before.size() && prefix == after.size())
        return; // a change of formats only (the font, a composition's underline)
    const qsizetype suffix
        = OvTextDiff::commonSuffix(before, after, qMin(keptAtEnd, qMin(before.size(), after.size()) - prefix));
    const int at = from + int(prefix);
    const int gone = cut - int(prefix + suffix);
    QString inserted = after.mid(prefix, put - prefix - suffix);
    const OvDisplayCuts::TextEdit edit = m_cuts.applyDocumentEdit(m_text, at, gone, int(inserted.size()));
    inserted.replace(QChar::ParagraphSeparator, u'\n');
    noteTextEdit(edit, inserted);
}

void OvTextEditingController::noteTextEdit(const OvDisplayCuts::TextEdit &edit, const QString &inserted)
{
    notePieceChange(edit.position, edit.removed, edit.added);
    // Only cut separators went (the user deleted one): the text is as it was.
    if (edit.removed == 0 && edit.added == 0)
        return;
    applyTextEdit(edit.position, edit.removed, inserted);
    touchValue();
    if (m_programWrite || m_correcting)
        return;
    m_pendingEdit = true;
    if (m_scopeDepth == 0) {
        m_pendingEdit = false;
        Q_EMIT edited(false);
    }
}

void OvTextEditingController::applyTextEdit(int position, int removed, const QString &inserted)
{
    m_lastInsertion = Insertion{};
    const int added = int(inserted.size());
    if (m_text.isDetached()) {
        m_text.replace(position, removed, inserted);
    } else {
        // Another holder (the value last reported, a save on its way) keeps the old text: the new one is
        // written in one pass rather than copied whole and then moved behind the change, into a buffer of an
        // earlier text that every other holder has let go of by now, where there is one.
        QString next = spareBuffer(m_text.size() - removed + added);
        next.append(QStringView(m_text).first(position));
        next.append(inserted);
        next.append(QStringView(m_text).sliced(position + removed));
        QString previous = std::exchange(m_text, std::move(next));
        if (previous.capacity() >= spareTextLength)
            m_spareTexts.append(std::move(previous));
    }
    noteChangeForMatches(position, removed, added);
    if (m_diffKnown) {
        if (m_diffChanged)
            m_diffRange.addEdit(position, removed, added);
        else
            m_diffRange = OvChangedRange::edit(position, removed, added);
        m_diffChanged = true;
    }
}

QString OvTextEditingController::spareBuffer(qsizetype size)
{
    QString spare;
    if (size < spareTextLength) {
        m_spareTexts.clear();
        spare.reserve(size);
        return spare;
    }
    for (qsizetype i = 0; i < m_spareTexts.size(); ++i) {
        if (isReusable(m_spareTexts.at(i), size)) {
            spare = m_spareTexts.takeAt(i);
            spare.resize(0);
            return spare;
        }
    }
    // Those still held elsewhere go once their holder lets them go; the pool keeps the newest few.
    while (m_spareTexts.size() >= keptSpareTexts)
        m_spareTexts.removeFirst();
    spare.reserve(spareCapacity(size));
    return spare;
}

void OvTextEditingController::prepareSpareTexts()
{
    // A long text is about to be typed in: the first keystrokes take buffers made now rather than fresh ones.
    const qsizetype size = m_text.size();
    if (!m_view || size < spareTextLength)
        return;
    qsizetype ready = 0;
    for (const QString &spare : std::as_const(m_spareTexts))
        ready += isReusable(spare, size) ? 1 : 0;
    for (; ready < preparedSpareTexts && m_spareTexts.size() < keptSpareTexts; ++ready) {
        QString spare;
        // Written once, so that its pages are in memory before the first keystroke needs them.
        spare.resize(spareCapacity(size));
        spare.fill(QChar());
        spare.resize(0);
        m_spareTexts.append(std::move(spare));
    }
}

void OvTextEditingController::noteChangeForMatches(int position, int removed, int added)
{
    // Without a find text there is nothing to keep up to date.
    if (m_findText.isEmpty())
        m_beansStale = true;
    if (m_beansStale)
        return;
    if (m_beansChange)
        m_beansChange->addEdit(position, removed, added);
    else
        m_beansChange = OvChangedRange::edit(position, removed, added);
    // The place of the composition the matches were counted around moves with the text.
    if (m_beansSplit >= position + removed)
        m_beansSplit += added - removed;
    else if (m_beansSplit > position)
        m_beansSplit = position;
}

void OvTextEditingController::write(const QString &text, bool joinPrevious)
{
    qsizetype prefix = OvTextDiff::commonPrefix(m_text, text);
    if (prefix == m_text.size() && prefix == text.size())
        return;
    qsizetype suffix = OvTextDiff::commonSuffix(m_text, text, qMin(m_text.size(), text.size()) - prefix);
    // The range rewritten holds whole characters. Two characters that share their first unit (two emoji next to
    // each other in the table) differ in the second one alone; rewriting only that one leaves the first half of
    // the character in a piece of the document apart from the second, and Backspace then takes one half alone.
    if (prefix > 0 && text.at(prefix - 1).isHighSurrogate())
        --prefix;
    if (suffix > 0 && text.at(text.size() - suffix).isLowSurrogate())
        --suffix;
    QTextCursor c(m_document);
    replaceRange(
        c, int(prefix), int(m_text.size() - suffix), text.mid(prefix, text.size() - prefix - suffix), joinPrevious);
}

void OvTextEditingController::insertText(QTextCursor &cursor, const QString &text)
{
    finishWriting();
    const int start = m_cuts.toText(cursor.selectionStart());
    const int end = m_cuts.toText(cursor.selectionEnd());
    const QString middle = normalizedBreaks(text);
    // The turn that brings the text has read all of it already (the paste's checks): its step is a short one.
    const qsizetype first
        = m_pieceLength > 0 && middle.size() > writeStep ? stepEnd(middle, firstWriteStep) : middle.size();
    if (first >= middle.size()) {
        replaceRange(cursor, start, end, middle, false);
        m_lastInsertion = Insertion{start, middle};
        return;
    }
    // Qt lays out only the pieces near the view, yet putting millions of characters into the document and the
    // text still costs a few tens of milliseconds per million: the rest follows in later turns of the event loop.
    auto scope = std::make_unique<EditScope>(this, m_scopeFromInput);
    replaceRange(cursor, start, end, middle.first(first), false);
    m_writing = std::make_unique<StepWrite>(StepWrite{middle, first, start + int(first), std::move(scope)});
    m_stepTimer->start();
}

void OvTextEditingController::finishWriting()
{
    while (m_writing)
        writeStepOf(true);
}

// Writes the next step of the text being written in steps (all of the rest if `last`); after the last one, the
// caret stands after the text and the edit is reported.
void OvTextEditingController::writeStepOf(bool last)
{
    if (!m_writing)
        return;
    StepWrite &w = *m_writing;
    const qsizetype to = last ? w.text.size() : stepEnd(w.text, qMin(w.text.size(), w.written + writeStep));
    QTextCursor c(m_document);
    replaceRange(c, w.at, w.at, w.text.sliced(w.written, to - w.written), false);
    w.at += int(to - w.written);
    w.written = to;
    if (to < w.text.size()) {
        // What is in before the piece the next step goes into is as it stays: its pieces are evened out now, a step's
        // worth each turn, rather than all of them after the last step.
        repieceBefore(pieceStart(w.at));
        m_stepTimer->start();
        return;
    }
    m_stepTimer->stop();
    const int caret = w.at;
    m_lastInsertion = Insertion{caret - int(w.text.size()), w.text};
    // Taken apart first: what the end of the scope reports may start another edit.
    std::unique_ptr<EditScope> scope = std::move(w.scope);
    m_writing.reset();
    setSelection(caret, caret);
    if (m_view)
        m_view->ensureCursorVisible();
    scope.reset();
}

void OvTextEditingController::replaceRange(QTextCursor &c, int start, int end, const QString &middle, bool joinPrevious)
{
    // This write names its own range, whatever the view's selection was.
    m_inputSelection.reset();
    // A cut at either end of the range stays outside it.
    const int documentStart = m_cuts.toDocument(start);
    const int documentEnd = end > start ? m_cuts.toDocumentBefore(end) : documentStart;
    const QList<int> cuts = cutsForWrite(start, end, middle);
    OvDisplayCuts::TextEdit edit;
    {
        // The document and the cut list change together, and the text's side of the edit is what was written, never
        // what the document's report makes of it (which could take a line break written beside a cut for the cut's
        // separator, and counts the cuts written with a long stretch as line breaks). Until both are done, what the
        // document reports meanwhile (the view scrolled by a shorter document) moves no cut.
        const QScopedValueRollback writing(m_cutTextWrites, m_cutTextWrites + 1);
        if (joinPrevious)
            c.joinPreviousEditBlock();
        else
            c.beginEditBlock();
        c.setPosition(documentStart);
        c.setPosition(documentEnd, QTextCursor::KeepAnchor);
        if (middle.isEmpty())
            c.removeSelectedText();
        else
            c.insertText(cuts.isEmpty() ? middle : OvDisplayCuts::withCuts(middle, start, cuts));
        c.endEditBlock();
        edit = m_cuts.applyDocumentEdit(m_text, documentStart, documentEnd - documentStart, int(middle.size()));
        m_cuts.insertAll(cuts);
    }
    noteTextEdit(edit, middle);
}

// Where a text written over [start, end) is cut as it goes into the document: every stretch of it inside a paragraph
// longer than twice the piece length gets a cut after each piece length, so no block of the whole paragraph is ever
// made (Qt lays a changed block out at once, and the caret's block whenever the caret moves). repiece() evens out
// the pieces at the stretch's ends afterwards.
QList<int> OvTextEditingController::cutsForWrite(int start, int end, const QString &middle) const
{
    QList<int> cuts;
    const int piece = m_pieceLength;
    const int length = int(middle.size());
    if (piece <= 0 || length <= 2 * piece)
        return cuts;
    // What the paragraphs at either end of the stretch hold of the text before and after it.
    const int before = start - OvDisplayCuts::paragraphStart(m_text, start);
    const qsizetype next = m_text.indexOf(u'\n', end);
    const int after = int(next < 0 ? m_text.size() : next) - end;
    for (int from = 0; from <= length;) {
        qsizetype stop = middle.indexOf(u'\n', from);
        const bool last = stop < 0;
        if (last)
            stop = length;
        const int paragraph = int(stop) - from + (from == 0 ? before : 0) + (last ? after : 0);
        for (int at = from + piece; paragraph > 2 * piece && at < stop - piece / 2; at += piece) {
            int place = at;
            while (place < stop && !OvDisplayCuts::fits(middle, place))
                ++place;
            if (place >= stop)
                break;
            cuts.append(start + place);
            at = place;
        }
        if (last)
            break;
        from = int(stop) + 1;
    }
    return cuts;
}

void OvTextEditingController::setPieceLength(int characters)
{
    finishWriting();
    characters = qMax(0, characters);
    if (characters == m_pieceLength)
        return;
    m_pieceLength = characters;
    notePieceChange(0, 0, int(m_text.size()));
    if (m_scopeDepth == 0)
        repiece();
}

void OvTextEditingController::notePieceChange(int position, int removed, int added)
{
    if (m_pieceLength <= 0 && m_cuts.isEmpty())
        return;
    // The range moves with the edit and grows to hold it.
    const auto moved = [&](int at) {
        if (at <= position)
            return at;
        return at >= position + removed ? at + added - removed : position;
    };
    int from = position;
    int to = position + added;
    if (m_piecesDirty) {
        from = qMin(from, moved(m_piecesDirty->first));
        to = qMax(to, moved(m_piecesDirty->second));
    }
    m_piecesDirty = std::pair{from, to};
    if (m_scopeDepth == 0 && !m_repieceQueued) {
        // A change outside an input (a cursor of someone else's): the document may not be written while it
        // reports the change.
        m_repieceQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_repieceQueued = false;
            repiece();
        });
    }
}

void OvTextEditingController::repiece()
{
    if (!m_piecesDirty || isComposing() || m_scopeDepth > 0)
        return;
    const auto [from, to] = *std::exchange(m_piecesDirty, std::nullopt);
    repieceRange(from, to);
}

void OvTextEditingController::repieceBefore(int limit)
{
    if (!m_piecesDirty || isComposing() || m_piecesDirty->first >= limit)
        return;
    const auto [from, to] = *m_piecesDirty;
    m_piecesDirty = std::pair{limit, qMax(limit, to)};
    repieceRange(from, qMin(to, limit - 1));
}

int OvTextEditingController::pieceStart(int textPosition) const
{
    const qsizetype before = m_cuts.lowerBound(textPosition) - 1;
    const int cut = before >= 0 ? m_cuts.position(before) : 0;
    const qsizetype line = QStringView(m_text).sliced(cut, textPosition - cut).lastIndexOf(u'\n');
    return line < 0 ? cut : cut + int(line) + 1;
}

// Whether a regional indicator (half of a flag) starts at the position.
static bool isRegionalIndicatorAt(const QString &text, int position)
{
    return position + 1 < text.size() && text.at(position) == QChar(0xD83C) && text.at(position + 1).unicode() >= 0xDDE6
        && text.at(position + 1).unicode() <= 0xDDFF;
}

void OvTextEditingController::repieceRange(int from, int to)
{
    const int length = int(m_text.size());
    to = qMin(to, length);
    // Two regional indicators make a flag, counted in pairs from the start of their run: an edit that took one out or
    // put one in pairs every later one of its run anew, so the cuts in that run are looked at too.
    while (isRegionalIndicatorAt(m_text, to))
        to += 2;
    int start = OvDisplayCuts::paragraphStart(m_text, from);
    while (start <= length) {
        qsizetype end = m_text.indexOf(u'\n', start);
        if (end < 0)
            end = length;
        repieceParagraph(start, int(end), qMax(from, start), qMin(to, int(end)));
        if (end >= to || end == length)
            break;
        start = int(end) + 1;
    }
}

// Keeps the paragraph [start, end) whole when it is short or cutting is off; else drops cuts that no longer fit
// or leave a small piece, and cuts every piece longer than twice the piece length into pieces of that length. Only
// the pieces that hold part of [from, to] are looked at: the others are as the last evening-out left them. The
// view moves the cuts to where the lines end.
void OvTextEditingController::repieceParagraph(int start, int end, int from, int to)
{
    const int piece = m_pieceLength;
    const bool whole = piece <= 0 || end - start <= 2 * piece;
    if (whole) {
        from = start;
        to = end;
    }
    // The cuts in the range and the first one after it, whose piece before it holds the range's end.
    for (qsizetype i = m_cuts.lowerBound(from); i < m_cuts.size() && m_cuts.position(i) <= end;) {
        const int at = m_cuts.position(i);
        const int previous = i > 0 && m_cuts.position(i - 1) > start ? m_cuts.position(i - 1) : start;
        if (whole || !OvDisplayCuts::fits(m_text, at) || at - previous < piece / 4)
            removeCut(i);
        else
            ++i;
        if (at > to)
            break;
    }
    if (whole)
        return;
    // The last piece may have become small too.
    const qsizetype last = m_cuts.lowerBound(end) - 1;
    if (last >= 0 && m_cuts.position(last) > start && m_cuts.position(last) <= to
        && end - m_cuts.position(last) < piece / 4)
        removeCut(last);
    // From the piece holding `from` on.
    const qsizetype first = m_cuts.lowerBound(from + 1) - 1;
    int pieceStart = first >= 0 && m_cuts.position(first) > start ? m_cuts.position(first) : start;
    QList<int> places;
    for (qsizetype i = m_cuts.lowerBound(pieceStart + 1);; ++i) {
        const int pieceEnd = i < m_cuts.size() && m_cuts.position(i) < end ? m_cuts.position(i) : end;
        places.clear();
        for (int at = pieceStart + piece; pieceEnd - pieceStart > 2 * piece && at < pieceEnd - piece / 2; at += piece) {
            int place = at;
            while (place < pieceEnd && !OvDisplayCuts::fits(m_text, place))
                ++place;
            if (place >= pieceEnd)
                break;
            places.append(place);
            at = place;
        }
        // From the piece's end back: each cut then splits off a short block, and the long rest before it is
        // not laid out again for the view's scroll range or a caret after it at every cut.
        for (auto place = places.crbegin(); place != places.crend(); ++place)
            insertCut(*place);
        i += places.size();
        if (pieceEnd >= end || pieceEnd > to)
            break;
        pieceStart = pieceEnd;
    }
}

void OvTextEditingController::insertCut(int textPosition)
{
    const QScopedValueRollback writing(m_cutWrites, m_cutWrites + 1);
    QTextCursor c(m_document);
    c.beginEditBlock();
    c.setPosition(m_cuts.toDocument(textPosition));
    c.insertBlock();
    c.endEditBlock();
    m_cuts.insert(textPosition);
}

void OvTextEditingController::removeCut(qsizetype index)
{
    const QScopedValueRollback writing(m_cutWrites, m_cutWrites + 1);
    const int at = m_cuts.separatorAt(index);
    QTextCursor c(m_document);
    c.beginEditBlock();
    c.setPosition(at);
    c.setPosition(at + 1, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    c.endEditBlock();
    m_cuts.removeAt(index);
}

bool OvTextEditingController::moveCut(qsizetype index, int textPosition)
{
    // The list and the document disagree until the write under way is done.
    if (isWritingCuts() || index < 0 || index >= m_cuts.size())
        return false;
    if (textPosition < 0) {
        removeCut(index);
        return true;
    }
    const int previous = index > 0 ? m_cuts.position(index - 1) : -1;
    const int next = index + 1 < m_cuts.size() ? m_cuts.position(index + 1) : int(m_text.size()) + 1;
    const int old = m_cuts.position(index);
    const int low = qMin(old, textPosition);
    if (textPosition <= previous || textPosition >= next || !OvDisplayCuts::fits(m_text, textPosition)
        || QStringView(m_text).sliced(low, qMax(old, textPosition) - low).contains(u'\n'))
        return false;
    // The piece before the one whose end moves keeps its own line ends.
    const bool previousAligned = index > 0 && m_cuts.isAligned(index - 1) && textPosition - previous > 256;
    // One change for the document's listeners, reported while it still counts as a cut write.
    const QScopedValueRollback writing(m_cutWrites, m_cutWrites + 1);
    QTextCursor block(m_document);
    block.beginEditBlock();
    removeCut(index);
    insertCut(textPosition);
    block.endEditBlock();
    m_cuts.setAligned(index, true);
    if (previousAligned)
        m_cuts.setAligned(index - 1, true);
    return true;
}

void OvTextEditingController::endScope()
{
    if (--m_scopeDepth > 0)
        return;
    m_inputSelection.reset();
    repiece();
    const bool fromInput = m_scopeFromInput;
    m_scopeFromInput = false;
    if (m_pendingEdit) {
        m_pendingEdit = false;
        Q_EMIT edited(fromInput);
    }
    m_pastedText.clear();
    if (m_pendingValue) {
        m_pendingValue = false;
        Q_EMIT valueChanged();
    }
}

void OvTextEditingController::touchValue()
{
    if (m_scopeDepth > 0) {
        m_pendingValue = true;
        return;
    }
    Q_EMIT valueChanged();
}

QString OvTextEditingController::documentText(int position, int length) const
{
    // Paragraph separators come as U+2029.
    if (length <= 0)
        return QString();
    QTextCursor c(m_document);
    c.setPosition(position);
    c.setPosition(position + length, QTextCursor::KeepAnchor);
    return c.selectedText();
}
