#include "widgets/ov_text_field/ov_plain_text_edit.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QRawFont>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

#include "core/utils/string_utils.h"
#include "platform/linux/linux_x11_selection.h"
#include "widgets/ov_text_field/ov_character_breaks.h"
#include "widgets/ov_text_field/ov_line_height_layout.h"
#include "widgets/ov_text_field/ov_line_image_cache.h"
#include "widgets/ov_text_field/ov_text_editing_controller.h"

namespace {

bool isInputEvent(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::InputMethod:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// An input that changes neither the text nor the selection (a key let go, the pointer moving over the text, the focus
// coming or going) lets a paste being written in steps go on.
bool leavesTheTextAlone(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyRelease:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        return true;
    case QEvent::MouseMove:
        return static_cast<const QMouseEvent *>(event)->buttons() == Qt::NoButton;
    default:
        return false;
    }
}

constexpr qreal caretWidth = 1.2;

// How far below the fitted pieces of a paragraph a view may go and still have every piece on the way fitted from the
// paragraph's start (some tens of milliseconds of layout): beyond that it is fitted from above.
constexpr int fittedFromTheStart = 16'000;

// The characters a word ends at when the caret moves or deletes by words (besides white space).
bool isWordSeparator(QChar c)
{
    return c.unicode() < 128 && QByteArrayView(".,?!@#$:;-<>[](){}=/+%&^*'\"`~|\\").contains(char(c.unicode()));
}

// Where the next word starts (deleting the word after `at` ends there), as Qt's editor finds it inside one
// paragraph: past the run of separators or of other characters at `at`, then past the white space after it; at a
// paragraph's end, past the line break.
int nextWordStart(const QString &text, int at)
{
    const int length = int(text.size());
    if (at >= length)
        return at;
    if (text.at(at) == u'\n')
        return at + 1;
    qsizetype end = text.indexOf(u'\n', at);
    if (end < 0)
        end = length;
    int q = at;
    if (q < end && isWordSeparator(text.at(q))) {
        while (q < end && isWordSeparator(text.at(q)))
            ++q;
    } else {
        while (q < end && !text.at(q).isSpace() && !isWordSeparator(text.at(q)))
            ++q;
    }
    while (q < end && text.at(q).isSpace())
        ++q;
    return q;
}

// Where the word before `at` starts (deleting the word before it starts there): back over white space, then over
// the run of separators or of other characters before it.
int previousWordStart(const QString &text, int at)
{
    if (at <= 0)
        return 0;
    if (text.at(at - 1) == u'\n')
        return at - 1;
    const int start = OvDisplayCuts::paragraphStart(text, at);
    int q = at;
    while (q > start && text.at(q - 1).isSpace())
        --q;
    if (q > start && isWordSeparator(text.at(q - 1))) {
        while (q > start && isWordSeparator(text.at(q - 1)))
            --q;
    } else {
        while (q > start && !text.at(q - 1).isSpace() && !isWordSeparator(text.at(q - 1)))
            --q;
    }
    return q;
}

const QString &utf8Text()
{
    static const QString format = QStringLiteral("text/plain;charset=utf-8");
    return format;
}

QString fromUtf8KeepingFirstCharacter(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder(bytes);
}

// The text of a paste. A copy made in this program holds the text itself. Another program's comes as bytes, and
// Qt reads its UTF-8 with a U+FEFF at the start taken for a byte-order mark and dropped: read here, it stays the
// text's first character, as it would anywhere else in the text. Qt shows an X selection's UTF8_STRING as
// "text/plain" and hands over only its decoded text, so on X those bytes are fetched from the selection's owner.
QString pastedText(const QMimeData *source)
{
    if (!source->inherits("QInternalMimeData"))
        return source->text();
    if (source->hasFormat(utf8Text()))
        return fromUtf8KeepingFirstCharacter(source->data(utf8Text()));
    for (const QClipboard::Mode mode : {QClipboard::Clipboard, QClipboard::Selection}) {
        if (source != QGuiApplication::clipboard()->mimeData(mode))
            continue;
        if (const std::optional<QByteArray> bytes = LinuxX11Selection::utf8String(mode))
            return fromUtf8KeepingFirstCharacter(*bytes);
    }
    return source->text();
}

// Where moving or deleting by a word from `at` goes, forward or back.
int wordStep(const QString &text, int at, bool forward)
{
    return forward ? nextWordStart(text, at) : previousWordStart(text, at);
}

} // namespace

OvPlainTextEdit::OvPlainTextEdit(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setFrameShape(QFrame::NoFrame);
    // Lines wrap at the view's width (a single line scrolls along with the caret): Qt's bar would only show a width
    // it remembers from before the view got narrower.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The caret is painted here (1.2 px wide, its own height); Qt's would stand beside it.
    setCursorWidth(0);
    setTabChangesFocus(true);
    setAcceptDrops(false);
    viewport()->setAutoFillBackground(false);
    m_selectionColor = QColor(0x21, 0x96, 0xF3);
    m_selectionColor.setAlphaF(0.35);
    applyPalette();
}

OvPlainTextEdit::~OvPlainTextEdit()
{
    if (m_controller)
        m_controller->detachView(this);
}

void OvPlainTextEdit::setController(OvTextEditingController *controller)
{
    Q_ASSERT(!m_controller);
    // A page built anew over the same text (for a new theme, say) takes it over from the view it replaces, which is
    // on its way out: that view lets go of the text, its caret comes along, and it shows an empty page from then on.
    if (auto *previous = qobject_cast<OvPlainTextEdit *>(controller->view()); previous && previous != this)
        previous->releaseController();
    m_controller = controller;
    controller->attachView(this);
    // A paragraph that gained or lost a line moved itself and everything below it, nothing above.
    connect(controller->layout(), &OvLineHeightLayout::blockResized, this, [this](const QTextBlock &block) {
        const QRect view = viewport()->rect();
        const qreal top = blockBoundingGeometry(block).translated(contentOffset()).top();
        viewport()->update(QRect(0, qMax(0, int(std::floor(top))), view.width(), view.height()).intersected(view));
    });
    // After every change of the text the pieces on screen are fitted to their lines again.
    connect(controller, &OvTextEditingController::valueChanged, this, [this] { alignCuts(); });
    document()->setDefaultFont(font());
    setTextAlignment(m_alignment);
    // Qt scrolls for the caret and the page keys with its scroll bar's signals blocked: the move shows only as the
    // view's repaint request.
    // It is told after the event that moved it, when the text is no longer being changed.
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect &, int dy) {
        if (dy == 0 || m_scrolling || m_viewChangeQueued)
            return;
        m_viewChangeQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_viewChangeQueued = false;
            alignCuts();
            Q_EMIT viewChanged();
        });
    });
}

void OvPlainTextEdit::releaseController()
{
    OvTextEditingController *controller = m_controller;
    if (!controller)
        return;
    controller->detachView(this);
    disconnect(controller, nullptr, this, nullptr);
    disconnect(controller->layout(), nullptr, this, nullptr);
    m_controller = nullptr;
    setDocument(nullptr);
}

void OvPlainTextEdit::setSingleLine(bool singleLine)
{
    m_singleLine = singleLine;
    setLineWrapMode(singleLine ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(singleLine ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setInputMethodHints(singleLine ? Qt::ImhNone : Qt::ImhMultiLine);
}

void OvPlainTextEdit::setTextColor(const QColor &color)
{
    m_textColor = color;
    applyPalette();
    viewport()->update();
}

void OvPlainTextEdit::setTextLook(const OvTextLook &look)
{
    if (look == m_look)
        return;
    m_look = look;
    if (m_lineImages)
        m_lineImages->setLook(look);
    viewport()->update();
}

void OvPlainTextEdit::setCaretHeight(qreal pixels)
{
    m_caretHeight = pixels;
    viewport()->update();
}

void OvPlainTextEdit::setSelectionColor(const QColor &color)
{
    m_selectionColor = color;
    viewport()->update();
}

void OvPlainTextEdit::setHint(const QString &text, const QFont &font, const QColor &color)
{
    m_hint = text;
    m_hintFont = font;
    m_hintColor = color;
    viewport()->update();
}

void OvPlainTextEdit::setTextAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(alignment);
    document()->setDefaultTextOption(option);
}

qreal OvPlainTextEdit::pitchOf(const QTextBlock &block) const
{
    const auto *layout = qobject_cast<OvLineHeightLayout *>(document()->documentLayout());
    return layout ? layout->linePitch(block) : 0;
}

qreal OvPlainTextEdit::lineTop(const QTextBlock &block, int line) const
{
    const auto *layout = qobject_cast<OvLineHeightLayout *>(document()->documentLayout());
    if (layout && layout->lineHeight() > 0)
        return line * layout->lineHeight();
    return block.layout()->lineAt(line).y();
}

std::pair<int, int> OvPlainTextEdit::visibleRange() const
{
    const QScopedValueRollback walking(m_walkingBlocks, m_walkingBlocks + 1);
    QTextBlock block = firstVisibleBlock();
    if (!block.isValid() || !m_controller)
        return {0, 0};
    const int from = block.position();
    QTextBlock last = block;
    qreal y = contentOffset().y();
    const qreal bottom = viewport()->height();
    while (block.isValid() && y < bottom) {
        y += blockBoundingRect(block).height();
        last = block;
        block = block.next();
    }
    return {m_controller->toTextPosition(from), m_controller->toTextPosition(last.position() + last.length() - 1)};
}

QRectF OvPlainTextEdit::lineRect(int position) const
{
    if (m_controller)
        position = m_controller->toDocumentPosition(position);
    const QScopedValueRollback walking(m_walkingBlocks, m_walkingBlocks + 1);
    const QTextBlock block = document()->findBlock(position);
    if (!block.isValid())
        return QRectF();
    const QRectF r = blockBoundingGeometry(block).translated(contentOffset());
    const QTextLine line = block.layout()->lineForTextPosition(position - block.position());
    if (!line.isValid())
        return QRectF();
    const auto *layout = qobject_cast<OvLineHeightLayout *>(document()->documentLayout());
    const qreal height = layout && layout->lineHeight() > 0 ? layout->lineHeight() : line.height();
    return QRectF(r.left(), r.top() + lineTop(block, line.lineNumber()), r.width(), height);
}

int OvPlainTextEdit::lineStartPosition(int line) const
{
    const QScopedValueRollback walking(m_walkingBlocks, m_walkingBlocks + 1);
    const QTextBlock block = document()->findBlockByLineNumber(qMax(0, line));
    int position = document()->characterCount() - 1;
    if (block.isValid()) {
        position = block.position();
        const QTextLayout *layout = block.layout();
        const int inBlock = line - block.firstLineNumber();
        if (layout && inBlock > 0 && inBlock < layout->lineCount())
            position += layout->lineAt(inBlock).textStart();
    }
    return m_controller ? m_controller->toTextPosition(position) : position;
}

void OvPlainTextEdit::revealPosition(int position, qreal alignment)
{
    if (m_controller) {
        // The pieces before the position are fitted first, so its line stands where it will be shown.
        alignCuts(position);
        position = m_controller->toDocumentPosition(position);
    }
    int target = 0;
    int shown = 0;
    {
        const QScopedValueRollback walking(m_walkingBlocks, m_walkingBlocks + 1);
        const QTextBlock block = document()->findBlock(position);
        if (!block.isValid())
            return;
        document()->documentLayout()->blockBoundingRect(block); // lays the block out
        const QTextLine line = block.layout()->lineForTextPosition(position - block.position());
        target = block.firstLineNumber() + (line.isValid() ? line.lineNumber() : 0);
        shown = int(viewport()->height() / qMax<qreal>(1, pitchOf(block)));
    }
    verticalScrollBar()->setValue(target - int(shown * alignment));
}

void OvPlainTextEdit::setBottomSpace(qreal pixels)
{
    if (auto *layout = qobject_cast<OvLineHeightLayout *>(document()->documentLayout()))
        layout->setBottomSpace(pixels);
}

void OvPlainTextEdit::keepCaretClearOfBottom()
{
    const auto *layout = qobject_cast<OvLineHeightLayout *>(document()->documentLayout());
    if (!layout || layout->bottomSpace() <= 0 || m_singleLine)
        return;
    const QRectF caret = cursorRect();
    const qreal pitch = qMax<qreal>(1, pitchOf(textCursor().block()));
    const qreal space = qMin(layout->bottomSpace(), viewport()->height() - pitch);
    const qreal over = caret.bottom() - (viewport()->height() - space);
    if (space <= 0 || over <= 0)
        return;
    QScrollBar *bar = verticalScrollBar();
    bar->setValue(bar->value() + int(std::ceil(over / pitch)));
}

std::pair<qreal, qreal> OvPlainTextEdit::lineInk() const
{
    const auto *layout = qobject_cast<OvLineHeightLayout *>(document()->documentLayout());
    const qreal pitch = layout ? layout->lineHeight() : 0;
    const QFont font = document()->defaultFont();
    if (pitch == m_inkPitch && font == m_inkFont)
        return m_ink;
    // The ink of the characters around their baseline, from one line laid out as the document lays out its own.
    QTextLayout probe(QStringLiteral("国永爱的雨"), font);
    probe.setTextOption(document()->defaultTextOption());
    probe.beginLayout();
    QTextLine line = probe.createLine();
    line.setLeadingIncluded(true);
    line.setLineWidth(1e6);
    probe.endLayout();
    QRectF ink;
    for (const QGlyphRun &run : line.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i)
            ink |= raw.boundingRect(glyphs[i]).translated(positions[i]);
    }
    if (ink.isEmpty())
        ink = QRectF(0, 0, 1, line.height());
    // The baseline of a line of the document within its pitch: that of the first line on screen with characters.
    qreal baseline = (pitch > 0 ? pitch - line.height() : 0) + line.ascent();
    int looked = 0;
    for (QTextBlock block = firstVisibleBlock(); block.isValid() && looked < 64; block = block.next(), ++looked) {
        const QTextLayout *text = block.layout();
        if (block.length() > 1 && text && text->lineCount() > 0) {
            blockBoundingRect(block); // puts the lines at the pitch
            baseline = text->lineAt(0).y() + text->lineAt(0).ascent();
            break;
        }
    }
    m_ink = {baseline + ink.top() - line.ascent(), baseline + ink.bottom() - line.ascent()};
    m_inkFont = font;
    m_inkPitch = pitch;
    return m_ink;
}

QPointF OvPlainTextEdit::snapToLine(const QPointF &point) const
{
    const auto *layout = qobject_cast<OvLineHeightLayout *>(document()->documentLayout());
    if (!layout || layout->lineHeight() <= 0)
        return point;
    const qreal pitch = layout->lineHeight();
    qreal y = contentOffset().y();
    for (QTextBlock block = firstVisibleBlock(); block.isValid() && y <= viewport()->height(); block = block.next()) {
        const qreal height = blockBoundingRect(block).height();
        if (point.y() < y)
            return point;
        if (point.y() < y + height) {
            const QTextLayout *text = block.layout();
            if (text->lineCount() == 0)
                return point;
            const int index = qBound(0, int((point.y() - y) / pitch), text->lineCount() - 1);
            const QTextLine line = text->lineAt(index);
            return QPointF(point.x(), y + line.y() + line.height() / 2);
        }
        y += height;
    }
    return point;
}

bool OvPlainTextEdit::event(QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *press = static_cast<QKeyEvent *>(event);
        if (press->key() == Qt::Key_Tab || press->key() == Qt::Key_Backtab) {
            // Tab with Ctrl, Alt or Meta belongs to the window (changing tabs and the like), never to the text: the
            // field would type a tab character or an indent for it.
            if (press->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
                event->ignore();
                return false;
            }
            if (m_tabInsertsIndent) {
                event->accept();
                Q_EMIT tabPressed();
                return true;
            }
        }
    }
    if (!isInputEvent(event->type()) || (m_controller && m_controller->isWriting() && leavesTheTextAlone(event)))
        return QPlainTextEdit::event(event);
    const int revision = document()->revision();
    bool handled = false;
    {
        OvTextEditingController::EditScope scope(m_controller, true);
        handled = QPlainTextEdit::event(event);
        keepSelectionOnCharacters();
        syncComposition();
    }
    const bool typed = event->type() == QEvent::KeyPress || event->type() == QEvent::InputMethod;
    if (typed && document()->revision() != revision)
        keepCaretClearOfBottom();
    return handled;
}

bool OvPlainTextEdit::viewportEvent(QEvent *event)
{
    if (!isInputEvent(event->type()) || (m_controller && m_controller->isWriting() && leavesTheTextAlone(event)))
        return QPlainTextEdit::viewportEvent(event);
    OvTextEditingController::EditScope scope(m_controller, true);
    const bool handled = QPlainTextEdit::viewportEvent(event);
    keepSelectionOnCharacters();
    syncComposition();
    return handled;
}

// The caret and the selection's ends stand between characters as the writer sees them: Qt's own boundaries may put
// them inside a surrogate pair (after Thai, Khmer or Myanmar text), where typing or deleting would split the character.
void OvPlainTextEdit::keepSelectionOnCharacters()
{
    if (!m_controller || m_controller->isComposing())
        return;
    QTextCursor c = textCursor();
    const QString &text = m_controller->text();
    const int position = m_controller->toTextPosition(c.position());
    const int anchor = m_controller->toTextPosition(c.anchor());
    const bool positionFits = OvCharacterBreaks::isBoundary(text, position);
    if (positionFits && (anchor == position || OvCharacterBreaks::isBoundary(text, anchor)))
        return;
    const int newPosition = OvCharacterBreaks::atOrBefore(text, position);
    // The anchor goes outwards, so the selection keeps every character it had a part of.
    int newAnchor = newPosition;
    if (anchor != position) {
        newAnchor = OvCharacterBreaks::isBoundary(text, anchor) ? anchor
            : anchor < position                                 ? OvCharacterBreaks::previous(text, anchor)
                                                                : OvCharacterBreaks::next(text, anchor);
    }
    c.setPosition(m_controller->toDocumentPosition(newAnchor));
    c.setPosition(m_controller->toDocumentPosition(newPosition), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

void OvPlainTextEdit::syncComposition()
{
    if (!m_controller)
        return;
    const QTextBlock block = textCursor().block();
    const QTextLayout *layout = block.isValid() ? block.layout() : nullptr;
    const bool composing = layout && !layout->preeditAreaText().isEmpty();
    m_controller->setComposingPosition(
        composing ? m_controller->toTextPosition(block.position() + layout->preeditAreaPosition()) : -1);
}

void OvPlainTextEdit::keyPressEvent(QKeyEvent *event)
{
    // Text from the keyboard enters the field whole: half a character would be stored as another one.
    if (const QString text = StringUtils::wellFormed(event->text()); text != event->text()) {
        QKeyEvent clean(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
            event->nativeVirtualKey(), event->nativeModifiers(), text, event->isAutoRepeat(), ushort(event->count()),
            event->device());
        keyPressEvent(&clean);
        event->setAccepted(clean.isAccepted());
        return;
    }
    if (m_singleLine && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->accept();
        Q_EMIT submitted();
        return;
    }
    if (moveByWord(event)) {
        event->accept();
        return;
    }
    selectWhatTheKeyDeletes(event);
    const QTextCursor before = textCursor();
    QPlainTextEdit::keyPressEvent(event);
    stepOverWholeCharacters(event, before);
    if (isTopReachedBy(event)) {
        Q_EMIT topReached();
        keepCaretAboveBottom();
    }
}

// What came into view above the field may have made the view shorter and left the caret's line under its bottom:
// the caret goes up onto the last whole line on screen, as a page key keeps it on screen.
void OvPlainTextEdit::keepCaretAboveBottom()
{
    const QRect caret = cursorRect();
    const qreal pitch = qMax<qreal>(1, pitchOf(textCursor().block()));
    const int over = int(std::ceil((caret.bottom() + 1 - viewport()->height()) / pitch));
    if (over <= 0)
        return;
    QTextCursor c = textCursor();
    c.movePosition(QTextCursor::Up, c.hasSelection() ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor, over);
    setTextCursor(c);
}

// Asked after the key has moved the caret and the view.
bool OvPlainTextEdit::isTopReachedBy(const QKeyEvent *event) const
{
    if (verticalScrollBar()->value() > 0)
        return false;
    if (event->matches(QKeySequence::MoveToPreviousPage) || event->matches(QKeySequence::SelectPreviousPage)
        || event->matches(QKeySequence::MoveToStartOfDocument) || event->matches(QKeySequence::SelectStartOfDocument))
        return true;
    if (!event->matches(QKeySequence::MoveToPreviousLine) && !event->matches(QKeySequence::SelectPreviousLine))
        return false;
    const QTextCursor c = textCursor();
    const QTextLayout *layout = c.block().layout();
    return c.block() == document()->firstBlock()
        && (!layout || layout->lineForTextPosition(c.positionInBlock()).lineNumber() <= 0);
}

// An input method that replaces text beside the caret counts characters of the text; across a piece boundary the
// document has a separator more, so the range is given again in document positions.
void OvPlainTextEdit::inputMethodEvent(QInputMethodEvent *event)
{
    // What an input method composes or commits enters the field whole, as typed text does.
    const QString commit = StringUtils::wellFormed(event->commitString());
    const QString preedit = StringUtils::wellFormed(event->preeditString());
    if (commit != event->commitString() || preedit != event->preeditString()) {
        QInputMethodEvent clean(preedit, event->attributes());
        clean.setCommitString(commit, event->replacementStart(), event->replacementLength());
        inputMethodEvent(&clean);
        event->setAccepted(clean.isAccepted());
        return;
    }
    const QTextCursor c = textCursor();
    if (!m_controller || m_controller->displayCuts().isEmpty() || c.hasSelection()
        || (event->replacementStart() == 0 && event->replacementLength() == 0)) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    const int length = int(m_controller->text().size());
    const int caret = m_controller->toTextPosition(c.position());
    const int from = qBound(0, caret + event->replacementStart(), length);
    const int to = qBound(from, from + event->replacementLength(), length);
    const int start = from == caret ? c.position() : m_controller->toDocumentPosition(from);
    const int end = to > from ? m_controller->toDocumentPositionBefore(to) : start;
    QInputMethodEvent mapped(event->preeditString(), event->attributes());
    mapped.setCommitString(event->commitString(), start - c.position(), end - start);
    QPlainTextEdit::inputMethodEvent(&mapped);
    event->setAccepted(mapped.isAccepted());
}

// Moving or selecting by words finds the word in the paragraph's text, as deleting a word does: Qt's editor would
// stop at a piece boundary as at the end of a paragraph.
bool OvPlainTextEdit::moveByWord(const QKeyEvent *event)
{
    if (!m_controller || m_controller->displayCuts().isEmpty())
        return false;
    const bool select
        = event->matches(QKeySequence::SelectNextWord) || event->matches(QKeySequence::SelectPreviousWord);
    const bool forward = event->matches(QKeySequence::MoveToNextWord) || event->matches(QKeySequence::SelectNextWord);
    if (!select && !forward && !event->matches(QKeySequence::MoveToPreviousWord))
        return false;
    QTextCursor c = textCursor();
    const QString &text = m_controller->text();
    const int from = m_controller->toTextPosition(c.position());
    const int to = wordStep(text, from, forward);
    c.setPosition(m_controller->toDocumentPosition(to), select ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    setTextCursor(c);
    ensureCursorVisible();
    return true;
}

// A key that deletes beside the caret takes a whole character as the writer sees it (OvCharacterBreaks), and never a
// piece boundary's separator, which is no character of the text: the character beside the caret is selected first,
// and the key deletes the selection. A selection of the separator alone holds nothing of the text and counts as none.
// A word deleted is found in the paragraph's text and selected, since Qt's editor ends a word at its block's edge.
void OvPlainTextEdit::selectWhatTheKeyDeletes(const QKeyEvent *event)
{
    if (!m_controller || isReadOnly() || m_controller->isComposing())
        return;
    const bool words = event->matches(QKeySequence::DeleteStartOfWord) || event->matches(QKeySequence::DeleteEndOfWord);
    const bool back = event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier);
    const bool ahead = event->matches(QKeySequence::Delete);
    if (!words && !back && !ahead)
        return;
    QTextCursor c = textCursor();
    const int at = m_controller->toTextPosition(c.position());
    if (c.hasSelection() && m_controller->toTextPosition(c.anchor()) != at)
        return;
    const QString &text = m_controller->text();
    int from = at;
    int to = at;
    if (words) {
        if (m_controller->displayCuts().isEmpty())
            return;
        const bool after = event->matches(QKeySequence::DeleteEndOfWord);
        (after ? to : from) = wordStep(text, at, after);
    } else {
        (back ? from : to) = back ? OvCharacterBreaks::previous(text, at) : OvCharacterBreaks::next(text, at);
    }
    if (from == to) {
        if (c.hasSelection()) {
            c.clearSelection();
            setTextCursor(c);
        }
        return;
    }
    c.setPosition(m_controller->toDocumentPosition(from));
    c.setPosition(m_controller->toDocumentPositionBefore(to), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

// After Qt moved the caret by a character: it stands after a whole character, and a step that only went over a piece
// boundary's separator (from the end of one piece to the start of the next, one place in the text) goes on over the
// next character, so Shift+Right there selects that character rather than the separator alone.
void OvPlainTextEdit::stepOverWholeCharacters(const QKeyEvent *event, const QTextCursor &before)
{
    const bool select
        = event->matches(QKeySequence::SelectNextChar) || event->matches(QKeySequence::SelectPreviousChar);
    if (!m_controller || m_controller->isComposing()
        || (!select && !event->matches(QKeySequence::MoveToNextChar)
            && !event->matches(QKeySequence::MoveToPreviousChar)))
        return;
    QTextCursor c = textCursor();
    if (c.position() == before.position())
        return;
    const bool forward = c.position() > before.position();
    const QString &text = m_controller->text();
    const int now = m_controller->toTextPosition(c.position());
    const bool onlySeparator
        = now == m_controller->toTextPosition(before.position()) && (select || !before.hasSelection());
    if (!onlySeparator && OvCharacterBreaks::isBoundary(text, now))
        return;
    const int to = forward ? OvCharacterBreaks::next(text, now) : OvCharacterBreaks::previous(text, now);
    c.setPosition(forward ? m_controller->toDocumentPositionBefore(to) : m_controller->toDocumentPosition(to),
        select ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    setTextCursor(c);
    ensureCursorVisible();
}

QMimeData *OvPlainTextEdit::createMimeDataFromSelection() const
{
    if (!m_controller || m_controller->displayCuts().isEmpty())
        return QPlainTextEdit::createMimeDataFromSelection();
    // The document holds a separator at each piece boundary: the selected text comes from the field's text, with
    // the same plain-text rules as a copy without pieces.
    const QTextCursor c = textCursor();
    const int from = m_controller->toTextPosition(c.selectionStart());
    const int to = m_controller->toTextPosition(c.selectionEnd());
    QString text = m_controller->text().mid(from, to - from);
    text.replace(QChar::Nbsp, u' ');
    text.replace(QChar::LineSeparator, u'\n');
    auto *data = new QMimeData;
    data->setText(text);
    return data;
}

// A paste enters as whole characters, and its line breaks come as the field's own: "\r\n", "\n\r" and a lone "\r"
// are one break each. The controller keeps the text as it came while the paste is reported, so that a filter can
// tell a pasted break from one typed with Enter. A paste longer than a few pieces is written by the controller,
// which puts the cuts of its paragraphs into the document with it: pasted as one block, millions of characters
// would be laid out whole, once for the edit and again for the caret.
void OvPlainTextEdit::insertFromMimeData(const QMimeData *source)
{
    // Qt's test for a text looks for the plain type alone, and some programs copy only its UTF-8 variant.
    if (!source || !(source->hasText() || source->hasFormat(utf8Text())) || !m_controller || isReadOnly()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    const QString pasted = StringUtils::wellFormed(pastedText(source));
    QString text = pasted;
    // Each replacement reads the whole text: a paste of millions of characters without a carriage return skips them.
    if (text.contains(u'\r')) {
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
        text.replace(u'\r', u'\n');
    }
    OvTextEditingController::EditScope scope(m_controller, true);
    m_controller->setPastedText(pasted);
    const int piece = m_controller->pieceLength();
    if (piece <= 0 || text.size() <= 2 * piece) {
        QMimeData plain;
        plain.setText(text);
        QPlainTextEdit::insertFromMimeData(&plain);
        return;
    }
    QTextCursor c = textCursor();
    m_controller->insertText(c, text);
    setTextCursor(c);
    ensureCursorVisible();
}

void OvPlainTextEdit::focusInEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusInEvent(event);
    // A click gives the focus before its press reaches the field: the press puts the caret where it was clicked and
    // the view stays. Only a click that placed no caret (one on the field's padding) leaves it to the rule, once the
    // press is through.
    if (event->reason() == Qt::MouseFocusReason)
        QTimer::singleShot(0, this, &OvPlainTextEdit::placeUnsetCaret);
    else
        placeUnsetCaret();
    Q_EMIT focusChanged(true);
}

void OvPlainTextEdit::placeUnsetCaret()
{
    // A text set by the program has no caret yet: it goes to the end, as when one clicks after the text.
    if (m_controller && hasFocus() && !m_controller->value().hasSelection()) {
        const int end = int(m_controller->text().size());
        m_controller->setSelection(end, end);
    }
}

void OvPlainTextEdit::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    Q_EMIT focusChanged(false);
}

void OvPlainTextEdit::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    Q_EMIT menuRequested(event->globalPos());
}

template <typename Handler> void OvPlainTextEdit::forwardSnapped(QMouseEvent *event, Handler handler)
{
    const QPointF snapped = snapToLine(event->position());
    if (snapped == event->position()) {
        handler(event);
        return;
    }
    QMouseEvent moved(event->type(), snapped, event->globalPosition() + (snapped - event->position()), event->button(),
        event->buttons(), event->modifiers(), event->pointingDevice());
    moved.setTimestamp(event->timestamp());
    handler(&moved);
    event->setAccepted(moved.isAccepted());
}

void OvPlainTextEdit::mousePressEvent(QMouseEvent *event)
{
    forwardSnapped(event, [this](QMouseEvent *e) { QPlainTextEdit::mousePressEvent(e); });
    if (!m_controller || m_controller->value().hasSelection())
        return;
    // A field without a caret gets it where it was pressed, with any button (only the left one places it here), also
    // where the document's cursor stood already (no move reported): the view stays where the writer was looking.
    if (event->button() != Qt::LeftButton)
        setTextCursor(cursorForPosition(snapToLine(event->position()).toPoint()));
    m_controller->takeViewCaret();
}

void OvPlainTextEdit::mouseMoveEvent(QMouseEvent *event)
{
    forwardSnapped(event, [this](QMouseEvent *e) { QPlainTextEdit::mouseMoveEvent(e); });
}

void OvPlainTextEdit::mouseReleaseEvent(QMouseEvent *event)
{
    forwardSnapped(event, [this](QMouseEvent *e) { QPlainTextEdit::mouseReleaseEvent(e); });
}

void OvPlainTextEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    forwardSnapped(event, [this](QMouseEvent *e) { QPlainTextEdit::mouseDoubleClickEvent(e); });
}

void OvPlainTextEdit::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    alignCuts();
    Q_EMIT viewChanged();
}

void OvPlainTextEdit::showEvent(QShowEvent *event)
{
    QPlainTextEdit::showEvent(event);
    alignCuts();
}

void OvPlainTextEdit::hideEvent(QHideEvent *event)
{
    QPlainTextEdit::hideEvent(event);
    if (m_lineImages)
        m_lineImages->releaseSpares();
}

void OvPlainTextEdit::scrollContentsBy(int dx, int dy)
{
    {
        const QScopedValueRollback guard(m_scrolling, true);
        QPlainTextEdit::scrollContentsBy(dx, dy);
    }
    alignCuts();
    Q_EMIT viewChanged();
}

// The pieces of a long paragraph are document blocks of their own, and each block starts a new line. For the
// paragraph to look as if it were laid out whole, each cut must stand where the line before it ends: the piece
// before it then ends with a full line. The cuts of every paragraph on screen are fitted from the paragraph's start
// down to the bottom of the view, so each line breaks where the whole paragraph's line would; a fitted cut stays
// fitted until an edit beside it or a change of width or font. Moving a cut changes the piece after it, which is
// the text that reflows below an edit anyway, and pieces below the view are fitted when they come into view.
//
// Fitting from the paragraph's start lays out every piece on the way, a second or more for a view in the middle of
// a paragraph of a million characters. Where the view shows a piece with unfitted cuts above it (the view jumped
// there, or the width changed), its own cut is fitted from above instead: the cut before it moves, out of sight,
// so the lines on screen stay as they are and only the pieces near the view are laid out.
void OvPlainTextEdit::alignCuts(int through)
{
    OvTextEditingController *controller = m_controller;
    if (!controller || m_aligning || controller->displayCuts().isEmpty() || controller->isComposing()
        || controller->isWritingCuts())
        return;
    if (m_walkingBlocks > 0) {
        alignCutsLater();
        return;
    }
    // The document is laid out at the view's width.
    const qreal width = viewport()->width() - 2 * document()->documentMargin();
    const QTextBlock first = firstVisibleBlock();
    if (width <= 0 || !first.isValid() || m_singleLine)
        return;
    const QScopedValueRollback guard(m_aligning, true);
    const AlignedFor now{width, document()->defaultFont(), document()->defaultTextOption().wrapMode()};
    if (!(now == m_alignedFor)) {
        controller->clearCutAlignment();
        m_alignedFor = now;
    }
    const OvDisplayCuts &cuts = controller->displayCuts();
    const QString &text = controller->text();
    const int from = through >= 0 ? through : controller->toTextPosition(first.position());
    const int paragraph = OvDisplayCuts::paragraphStart(text, from);
    // Fits cut `index` if it is not; false when that removed it, leaving its index to the next cut.
    const auto fit = [&](qsizetype index) {
        if (cuts.isAligned(index))
            return true;
        const int target = alignedCutPosition(document()->findBlock(cuts.separatorAt(index) + 1), width);
        if (target == cuts.position(index) || !controller->moveCut(index, target)) {
            controller->setCutAligned(index);
            return true;
        }
        return target >= 0;
    };
    // The first cut of the paragraph not fitted before cut `end`, or `end`.
    const auto firstUnaligned = [&](qsizetype start, qsizetype end) {
        while (start < end && cuts.isAligned(start))
            ++start;
        return start;
    };
    qsizetype index = cuts.lowerBound(paragraph + 1);
    if (through >= 0) {
        // Up to the cut after the position: its line then breaks as it will show. The piece holding the position
        // starts at cut `own`; far below the fitted pieces, that cut is fitted from above.
        const qsizetype own = cuts.lowerBound(through + 1) - 1;
        if (own > index) {
            const qsizetype unaligned = firstUnaligned(index, own);
            if (unaligned < own && cuts.position(own) - cuts.position(unaligned) > fittedFromTheStart) {
                if (!cuts.isAligned(own))
                    fitCutFromAbove(own, width);
                index = own + 1;
            }
        }
        while (index < cuts.size() && (index == 0 || cuts.position(index - 1) <= through)) {
            if (fit(index))
                ++index;
        }
        return;
    }
    // The cut the view's first block starts at, if it starts a piece.
    const qsizetype top = cuts.separatorIndex(first.position() - 1);
    if (top >= index) {
        if (!cuts.isAligned(top)) {
            if (firstUnaligned(index, top) < top)
                fitCutFromAbove(top, width);
            else
                fit(top);
        }
        index = top + 1;
    }
    const qreal bottom = viewport()->height();
    while (index < cuts.size()) {
        const QTextBlock after = document()->findBlock(cuts.separatorAt(index) + 1);
        // The line before the cut is the last one that can show.
        if (blockBoundingGeometry(after).translated(contentOffset()).top() - pitchOf(after) >= bottom)
            break;
        if (fit(index))
            ++index;
    }
}

void OvPlainTextEdit::alignCutsLater()
{
    if (m_alignQueued)
        return;
    m_alignQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_alignQueued = false;
        alignCuts();
    });
}

// Fits cut `index` by moving the cut before it: the piece between them then ends with a full line at the cut, and
// the piece after it keeps its lines. The piece between is moved back by what its last line lacks, which fills that
// line exactly where characters are of one width, and tried again a few times where they are not; the cut before
// is left unfitted (its piece is above the view).
void OvPlainTextEdit::fitCutFromAbove(qsizetype index, qreal width)
{
    OvTextEditingController *controller = m_controller;
    const OvDisplayCuts &cuts = controller->displayCuts();
    const QString &text = controller->text();
    const int paragraph = OvDisplayCuts::paragraphStart(text, cuts.position(index));
    for (int attempt = 0; attempt < 3 && index > 0 && cuts.position(index - 1) > paragraph; ++attempt) {
        const int at = cuts.position(index);
        const int target = alignedCutPosition(document()->findBlock(cuts.separatorAt(index) + 1), width);
        if (target == at || target < 0)
            break;
        const int low = index > 1 ? cuts.position(index - 2) : paragraph;
        int place = cuts.position(index - 1) - (target - at);
        while (place > low && !OvDisplayCuts::fits(text, place))
            --place;
        if (place <= low || !controller->moveCut(index - 1, place))
            break;
        controller->setCutAligned(index - 1, false);
    }
    controller->setCutAligned(index);
}

// Where the cut before `after` must stand for the line before it to end there: the piece before's last line is
// laid out again with the start of the next piece behind it, as the whole paragraph would have it. -1 when the
// whole next piece fits on that line.
int OvPlainTextEdit::alignedCutPosition(const QTextBlock &after, qreal width) const
{
    const QTextBlock before = after.previous();
    const int current = m_controller->toTextPosition(after.position());
    blockBoundingRect(before);
    const QTextLayout *layout = before.layout();
    if (!layout || layout->lineCount() == 0)
        return current;
    const QTextLine last = layout->lineAt(layout->lineCount() - 1);
    const QString tail = before.text().mid(last.textStart());
    const QString next = after.text();
    for (qsizetype take = 256;; take *= 4) {
        const QString head = next.left(take);
        QTextLayout probe(tail + head, document()->defaultFont());
        probe.setTextOption(document()->defaultTextOption());
        probe.beginLayout();
        QTextLine line = probe.createLine();
        line.setLeadingIncluded(true);
        line.setLineWidth(width);
        probe.endLayout();
        const int fits = line.isValid() ? line.textLength() : 0;
        if (fits < tail.size() + head.size() || head.size() == next.size()) {
            if (fits >= tail.size() + next.size())
                return -1;
            if (fits <= 0)
                return current;
            return m_controller->toTextPosition(before.position() + last.textStart()) + fits;
        }
    }
}

bool OvPlainTextEdit::hasUnalignedCutOnScreen() const
{
    if (!m_controller || m_controller->displayCuts().isEmpty() || m_singleLine)
        return false;
    const OvDisplayCuts &cuts = m_controller->displayCuts();
    qreal y = contentOffset().y();
    for (QTextBlock block = firstVisibleBlock(); block.isValid() && y < viewport()->height(); block = block.next()) {
        const qsizetype index = cuts.separatorIndex(block.position() - 1);
        if (index >= 0 && !cuts.isAligned(index))
            return true;
        y += blockBoundingRect(block).height();
        const qsizetype below = cuts.separatorIndex(block.position() + block.length() - 1);
        if (below >= 0 && y < viewport()->height() + pitchOf(block) && !cuts.isAligned(below))
            return true;
    }
    return false;
}

OvPlainTextEdit::FindMark OvPlainTextEdit::documentMark(const FindMark &mark) const
{
    if (!m_controller)
        return mark;
    FindMark shown = mark;
    shown.start = m_controller->toDocumentPosition(mark.start);
    shown.end = qMax(shown.start, m_controller->toDocumentPositionBefore(mark.end));
    return shown;
}

void OvPlainTextEdit::paintEvent(QPaintEvent *event)
{
    const QScopedValueRollback walking(m_walkingBlocks, m_walkingBlocks + 1);
    // The pieces on screen are fitted whenever the view or the text changes; a change that reached the view some
    // other way (a new font) is fitted right after this frame.
    if (!m_alignQueued && hasUnalignedCutOnScreen())
        alignCutsLater();
    keepVisibleLayouts();
    {
        QPainter painter(viewport());
        paintSelection(painter, event->rect());
        paintMarkBackgrounds(painter, event->rect());
    }
    if (!m_lineImages) {
        m_lineImages = new OvLineImageCache(this);
        m_lineImages->setLook(m_look);
    }
    const bool drawn = [&] {
        QPainter painter(viewport());
        return m_lineImages->paint(painter, {firstVisibleBlock(), contentOffset(), getPaintContext(), event->rect()});
    }();
    if (!drawn)
        QPlainTextEdit::paintEvent(event);
    QPainter painter(viewport());
    paintMarkTexts(painter, event->rect());
    paintHint(painter);
    paintCaret(painter);
}

void OvPlainTextEdit::setFindMarks(QList<FindMark> marks)
{
    if (marks == m_findMarks)
        return;
    QList<MarkPlace> places = placesOf(marks);
    updateChangedMarks(m_markPlaces, places);
    m_findMarks = std::move(marks);
    m_markPlaces = std::move(places);
}

QList<OvPlainTextEdit::MarkPlace> OvPlainTextEdit::placesOf(const QList<FindMark> &marks) const
{
    QList<MarkPlace> places;
    places.reserve(marks.size());
    QTextBlock block;
    for (const FindMark &textMark : marks) {
        const FindMark mark = documentMark(textMark);
        if (!block.isValid() || mark.start < block.position() || mark.start >= block.position() + block.length())
            block = document()->findBlock(mark.start);
        if (!block.isValid())
            continue;
        places.append({block.blockNumber(), mark.start - block.position(), mark.end - block.position(),
            mark.background.rgba(), mark.text.rgba()});
    }
    return places;
}

// Repaints the paragraphs on screen that gained, lost or changed a mark. A keystroke shifts the positions of every
// mark after it, but only those of its own paragraph move on screen (when lines move, the layout repaints the
// view itself); repainting the whole view for them cost a frame of glyphs per keystroke.
void OvPlainTextEdit::updateChangedMarks(const QList<MarkPlace> &before, const QList<MarkPlace> &after)
{
    QList<int> blocks;
    const auto note = [&](int block) {
        if (blocks.isEmpty() || blocks.last() != block)
            blocks.append(block);
    };
    qsizetype i = 0;
    qsizetype j = 0;
    const auto less = [](const MarkPlace &a, const MarkPlace &b) {
        return a.block != b.block ? a.block < b.block : a.start < b.start;
    };
    while (i < before.size() || j < after.size()) {
        if (j == after.size() || (i < before.size() && less(before[i], after[j]))) {
            note(before[i++].block);
        } else if (i == before.size() || less(after[j], before[i])) {
            note(after[j++].block);
        } else {
            if (!(before[i] == after[j]))
                note(after[j].block);
            ++i;
            ++j;
        }
    }
    std::sort(blocks.begin(), blocks.end());
    blocks.erase(std::unique(blocks.begin(), blocks.end()), blocks.end());
    const QRect view = viewport()->rect();
    for (const int number : blocks) {
        const QTextBlock block = document()->findBlockByNumber(number);
        if (!block.isValid())
            continue;
        const QRect r = blockBoundingGeometry(block).translated(contentOffset()).toAlignedRect();
        viewport()->update(r.intersected(view));
    }
}

// Calls paint(block top-left in the viewport, line, mark, from, to) for each piece of a mark on one line of the
// blocks that meet `area`; from and to are positions inside the block.
template <typename Paint> void OvPlainTextEdit::forEachMarkPiece(const QRect &area, Paint paint) const
{
    if (m_findMarks.isEmpty())
        return;
    const QPointF offset = contentOffset();
    qreal y = offset.y();
    qsizetype next = 0;
    for (QTextBlock block = firstVisibleBlock(); block.isValid() && y <= area.bottom(); block = block.next()) {
        const QRectF r = blockBoundingRect(block);
        const int blockStart = block.position();
        const int blockEnd = blockStart + block.length() - 1;
        while (next < m_findMarks.size() && documentMark(m_findMarks[next]).end <= blockStart)
            ++next;
        if (y + r.height() >= area.top()) {
            const QTextLayout *text = block.layout();
            for (qsizetype i = next; i < m_findMarks.size(); ++i) {
                const FindMark mark = documentMark(m_findMarks[i]);
                if (mark.start >= blockEnd)
                    break;
                const int from = qMax(mark.start, blockStart) - blockStart;
                const int to = qMin(mark.end, blockEnd) - blockStart;
                for (int l = 0; l < text->lineCount(); ++l) {
                    const QTextLine line = text->lineAt(l);
                    const int lineFrom = qMax(from, line.textStart());
                    const int lineTo = qMin(to, line.textStart() + line.textLength());
                    if (lineFrom < lineTo)
                        paint(QPointF(offset.x(), y), line, mark, lineFrom, lineTo);
                }
            }
        }
        y += r.height();
    }
}

void OvPlainTextEdit::paintMarkBackgrounds(QPainter &painter, const QRect &area) const
{
    painter.setClipRect(area);
    forEachMarkPiece(area, [&](QPointF origin, const QTextLine &line, const FindMark &mark, int from, int to) {
        const qreal x1 = line.cursorToX(from);
        const qreal x2 = line.cursorToX(to);
        painter.fillRect(
            QRectF(origin.x() + qMin(x1, x2), origin.y() + line.y(), qAbs(x2 - x1), line.height()), mark.background);
    });
}

void OvPlainTextEdit::paintMarkTexts(QPainter &painter, const QRect &area) const
{
    // The characters inside a mark are drawn again in its colour, over the text Qt drew. A mark whose colour is the
    // text's own is left alone: drawing the same glyphs twice would only thicken their edges, and costs a glyph run
    // per visible mark on every paint.
    painter.setClipRect(area);
    forEachMarkPiece(area, [&](QPointF origin, const QTextLine &line, const FindMark &mark, int from, int to) {
        if (mark.text == m_textColor)
            return;
        painter.setPen(mark.text);
        for (const QGlyphRun &run : line.glyphRuns(from, to - from))
            painter.drawGlyphRun(origin, run);
    });
}

void OvPlainTextEdit::keepVisibleLayouts()
{
    // A paragraph's layout throws its shaped glyphs away after every layout and every paint unless told to keep
    // them: each repaint then shaped every line on screen again, and each keystroke shaped its paragraph three
    // times (layout, caret, paint), a cost that grows with the paragraph. The blocks on screen keep theirs; a
    // block that leaves the screen lets them go, so the memory held stays that of one screen.
    QTextBlock first = firstVisibleBlock();
    QTextBlock last = first;
    qreal y = contentOffset().y();
    for (QTextBlock block = first; block.isValid() && y < viewport()->height(); block = block.next()) {
        y += blockBoundingRect(block).height();
        last = block;
    }
    const int firstNumber = first.isValid() ? first.blockNumber() : 0;
    const int lastNumber = last.isValid() ? last.blockNumber() : -1;
    if (!m_keptFirst.isNull() && m_keptFirst.document() == document()) {
        static QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
        std::optional<QPainter> painter;
        const QTextBlock end = m_keptLast.block();
        for (QTextBlock block = m_keptFirst.block(); block.isValid(); block = block.next()) {
            const int number = block.blockNumber();
            if ((number < firstNumber || number > lastNumber) && block.layout()->cacheEnabled()) {
                block.layout()->setCacheEnabled(false);
                // Drawing nothing (every line lies below the clip) is what makes a layout let its glyphs go.
                if (!painter)
                    painter.emplace(&scratch);
                block.layout()->draw(&*painter, QPointF(), {}, QRectF(0, -2, 1, 1));
            }
            if (block == end)
                break;
        }
    }
    if (!first.isValid()) {
        m_keptFirst = m_keptLast = QTextCursor();
        return;
    }
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        block.layout()->setCacheEnabled(true);
        if (block == last)
            break;
    }
    m_keptFirst = QTextCursor(first);
    m_keptLast = QTextCursor(last);
}

void OvPlainTextEdit::paintSelection(QPainter &painter, const QRect &area) const
{
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return;
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    const auto *layout = qobject_cast<OvLineHeightLayout *>(document()->documentLayout());
    const bool fixed = layout && layout->lineHeight() > 0;
    const QPointF offset = contentOffset();
    qreal y = offset.y();
    painter.setClipRect(area);
    for (QTextBlock block = firstVisibleBlock(); block.isValid() && y <= area.bottom(); block = block.next()) {
        const QRectF r = blockBoundingRect(block);
        const int blockStart = block.position();
        if (blockStart > end)
            break;
        if (blockStart + block.length() > start && y + r.height() >= area.top()) {
            const QTextLayout *text = block.layout();
            for (int i = 0; i < text->lineCount(); ++i) {
                const QTextLine line = text->lineAt(i);
                const int lineStart = blockStart + line.textStart();
                const int lineEnd = lineStart + line.textLength();
                const bool runsOn = end > lineEnd; // the selection goes past this line's end
                if (start > lineEnd || end < lineStart || (start == lineEnd && !runsOn))
                    continue;
                const qreal x1 = line.cursorToX(qMax(start, lineStart) - blockStart);
                qreal x2 = line.cursorToX(qMin(end, lineEnd) - blockStart);
                if (runsOn)
                    x2 += fontMetrics().averageCharWidth() / 2.0; // the line break
                const qreal top = fixed ? i * layout->lineHeight() : line.y();
                const qreal height = fixed ? layout->lineHeight() : line.height();
                painter.fillRect(QRectF(offset.x() + qMin(x1, x2), y + top, qAbs(x2 - x1), height), m_selectionColor);
            }
        }
        y += r.height();
    }
}

void OvPlainTextEdit::paintCaret(QPainter &painter)
{
    const QAbstractTextDocumentLayout::PaintContext context = getPaintContext();
    if (context.cursorPosition == -1)
        return;
    QTextBlock block;
    int relative = 0;
    if (context.cursorPosition < -1) {
        block = textCursor().block();
        relative = block.layout()->preeditAreaPosition() - (context.cursorPosition + 2);
    } else {
        block = document()->findBlock(context.cursorPosition);
        relative = context.cursorPosition - block.position();
    }
    if (!block.isValid())
        return;
    qreal y = contentOffset().y();
    QTextBlock walk = firstVisibleBlock();
    if (!walk.isValid() || block.blockNumber() < walk.blockNumber())
        return;
    while (walk.isValid() && walk != block && y <= viewport()->height()) {
        y += blockBoundingRect(walk).height();
        walk = walk.next();
    }
    if (walk != block)
        return;
    blockBoundingRect(block);
    const QTextLine line = block.layout()->lineForTextPosition(relative);
    if (!line.isValid())
        return;
    const qreal height = m_caretHeight > 0 ? qMin(m_caretHeight, line.height()) : line.height();
    const qreal x = contentOffset().x() + line.cursorToX(relative);
    const qreal top = y + line.y() + (line.height() - height) / 2;
    painter.fillRect(QRectF(x, top, caretWidth, height), m_textColor);
}

void OvPlainTextEdit::paintHint(QPainter &painter) const
{
    if (m_hint.isEmpty() || !m_controller || !m_controller->text().isEmpty() || m_controller->isComposing())
        return;
    const QTextBlock block = document()->firstBlock();
    const QRectF r = blockBoundingRect(block).translated(contentOffset());
    const QTextLayout *text = block.layout();
    if (text->lineCount() == 0)
        return;
    const QTextLine line = text->lineAt(0);
    const QFontMetricsF metrics(m_hintFont);
    const qreal width = viewport()->width();
    const QString shown = metrics.elidedText(m_hint, Qt::ElideRight, width);
    const qreal hintWidth = metrics.horizontalAdvance(shown);
    qreal x = 0;
    if (m_alignment & Qt::AlignHCenter)
        x = (width - hintWidth) / 2;
    else if (m_alignment & Qt::AlignRight)
        x = width - hintWidth;
    painter.setFont(m_hintFont);
    painter.setPen(m_hintColor);
    painter.drawText(QPointF(x, r.top() + line.y() + line.ascent()), shown);
}

void OvPlainTextEdit::applyPalette()
{
    // The field paints its own box; the selection is painted over the full line by paintSelection(), so Qt's
    // own (glyph-high) selection is made invisible and selected text keeps its colour.
    QPalette p = palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Base, Qt::transparent);
        p.setColor(group, QPalette::Highlight, Qt::transparent);
        p.setColor(group, QPalette::Text, m_textColor);
        p.setColor(group, QPalette::HighlightedText, m_textColor);
    }
    setPalette(p);
}
