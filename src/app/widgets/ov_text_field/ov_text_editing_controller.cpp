#include "widgets/ov_text_field/ov_text_editing_controller.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

#include "widgets/ov_text_field/ov_line_height_layout.h"
#include "widgets/ov_text_field/ov_text_diff.h"

namespace {

QString normalizedBreaks(const QString &text)
{
    if (!text.contains(u'\r') && !text.contains(QChar::ParagraphSeparator))
        return text;
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(u'\r', u'\n');
    out.replace(QChar::ParagraphSeparator, u'\n');
    return out;
}

} // namespace

OvTextEditingController::EditScope::EditScope(OvTextEditingController *controller, bool fromInput)
    : m_controller(controller)
{
    if (!controller)
        return;
    ++controller->m_scopeDepth;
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
    if (!text.isEmpty())
        setText(text);
}

OvTextEditingController::~OvTextEditingController()
{
    // The view must not keep pointing at a document that is about to go.
    if (m_view)
        m_view->setDocument(nullptr);
}

OvTextValue OvTextEditingController::value() const
{
    OvTextValue value{m_text};
    if (m_selectionValid) {
        const QTextCursor c = cursor();
        value.base = c.anchor();
        value.extent = c.position();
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
    const int length = int(m_text.size());
    QTextCursor c(m_document);
    c.setPosition(qBound(0, base, length));
    c.setPosition(qBound(0, extent, length), QTextCursor::KeepAnchor);
    m_cursor = c;
    m_selectionValid = true;
    if (m_view)
        m_view->setTextCursor(c);
    touchValue();
}

void OvTextEditingController::find(const QString &text)
{
    m_findText = text;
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
}

void OvTextEditingController::detachView(QPlainTextEdit *view)
{
    if (m_view != view)
        return;
    m_cursor = view->textCursor();
    disconnect(view, nullptr, this, nullptr);
    m_view = nullptr;
    m_composingAt = -1;
}

void OvTextEditingController::onViewCursorChanged()
{
    m_selectionValid = true;
    touchValue();
}

void OvTextEditingController::onContentsChange(int position, int removed, int added)
{
    const int newLength = m_document->characterCount() - 1;
    const int oldLength = int(m_text.size());
    // Qt counts the document's closing paragraph separator in some changes (a whole replacement): clamp to
    // the text and derive the added length from the new size, which is always right.
    const int cut = qBound(0, qMin(removed, oldLength - position), oldLength);
    const int put = newLength - (oldLength - cut);
    if (position < 0 || position > oldLength || put < 0 || position + put > newLength) {
        m_text = documentText(0, newLength);
        m_beansStale = true;
        m_diffKnown = false;
    } else {
        const QString inserted = documentText(position, put);
        // A change of formats only (the font, a composition's underline) leaves the characters as they are.
        if (cut == put && QStringView(m_text).sliced(position, cut) == inserted)
            return;
        if (m_text.isDetached()) {
            m_text.replace(position, cut, inserted);
        } else {
            // Another holder (the value last reported, a save on its way) keeps the old text: the new one is
            // written in one pass rather than copied whole and then moved behind the change.
            QString next;
            next.reserve(newLength);
            next.append(QStringView(m_text).first(position));
            next.append(inserted);
            next.append(QStringView(m_text).sliced(position + cut));
            m_text = std::move(next);
        }
        noteChangeForMatches(position, cut, put);
        if (m_diffKnown) {
            if (m_diffChanged)
                m_diffRange.addEdit(position, cut, put);
            else
                m_diffRange = OvChangedRange::edit(position, cut, put);
            m_diffChanged = true;
        }
    }
    touchValue();
    if (m_programWrite || m_correcting)
        return;
    m_pendingEdit = true;
    if (m_scopeDepth == 0) {
        m_pendingEdit = false;
        Q_EMIT edited(false);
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
    const qsizetype prefix = OvTextDiff::commonPrefix(m_text, text);
    if (prefix == m_text.size() && prefix == text.size())
        return;
    const qsizetype suffix = OvTextDiff::commonSuffix(m_text, text, qMin(m_text.size(), text.size()) - prefix);
    QTextCursor c(m_document);
    if (joinPrevious)
        c.joinPreviousEditBlock();
    else
        c.beginEditBlock();
    c.setPosition(int(prefix));
    c.setPosition(int(m_text.size() - suffix), QTextCursor::KeepAnchor);
    const QString middle = text.mid(prefix, text.size() - prefix - suffix);
    if (middle.isEmpty())
        c.removeSelectedText();
    else
        c.insertText(middle);
    c.endEditBlock();
}

void OvTextEditingController::endScope()
{
    if (--m_scopeDepth > 0)
        return;
    const bool fromInput = m_scopeFromInput;
    m_scopeFromInput = false;
    if (m_pendingEdit) {
        m_pendingEdit = false;
        Q_EMIT edited(fromInput);
    }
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
    if (length <= 0)
        return QString();
    QTextCursor c(m_document);
    c.setPosition(position);
    c.setPosition(position + length, QTextCursor::KeepAnchor);
    QString text = c.selectedText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}
