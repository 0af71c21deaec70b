/*
 * Wires one text field to its tab on construction, then passes events between them for as long as
 * the field lives. Reveal requests come from the bound tab, while undo and redo keys go to
 * whichever tab the book has selected.
 */
#include "pages/book_page/tag_field_binding.h"

#include <QKeyEvent>

#include "pages/book_page/book_logic.h"
#include "pages/book_page/tag_logic.h"
#include "widgets/ov_text_field/ov_plain_text_edit.h"
#include "widgets/ov_text_field/ov_text_field.h"

TagFieldBinding *TagFieldBinding::bind(OvTextField *field, TagLogic *tab, bool isTitle)
{
    // The field becomes the QObject parent and deletes the binding, so the caller must not.
    return new TagFieldBinding(field, tab, isTitle);
}

TagFieldBinding::TagFieldBinding(OvTextField *field, TagLogic *tab, bool isTitle)
    : QObject(field)
    , m_field(field)
    , m_tab(tab)
    , m_isTitle(isTitle)
{
    // The field must already carry the tab's matching controller when it is bound.
    Q_ASSERT(field->controller() == (isTitle ? tab->titleController() : tab->textController()));
    field->setInputFilters(tab->inputFilters(isTitle));
    if (isTitle) {
        field->setMaxLines(1);
        field->setMaxLength(TagLogic::titleMaxLength);
    }
    field->setFocusNode(isTitle ? tab->titleFocusNode() : tab->textFocusNode());
    OvPlainTextEdit *edit = field->edit();
    edit->setUndoRedoEnabled(false);
    edit->installEventFilter(this);

    connect(tab, &TagLogic::revealRequested, this, [this](bool inTitle, int position) {
        // Both fields of a tab receive this signal; each answers only for its own kind.
        if (inTitle == m_isTitle && m_field)
            m_field->edit()->revealPosition(position, 0.5);
    });
    if (BookLogic *book = tab->bookLogic()) {
        auto follow = [this, book] {
            if (m_field)
                m_field->edit()->setReadOnly(book->isReplacingBook().value());
        };
        connect(&book->isReplacingBook(), &ObservableBase::changed, this, follow);
        // The signal reports later changes only, so this call sets the state of a field bound
        // while a replacement is already running.
        follow();
    }
}

bool TagFieldBinding::isUndoKey(int key, Qt::KeyboardModifiers modifiers)
{
    // The keypad flag is dropped because the comparison below is exact: Ctrl+Alt+Z is no undo, and
    // Ctrl+Shift+Z is left to isRedoKey.
    modifiers &= ~Qt::KeypadModifier;
    return key == Qt::Key_Z && modifiers == Qt::ControlModifier;
}

bool TagFieldBinding::isRedoKey(int key, Qt::KeyboardModifiers modifiers)
{
    modifiers &= ~Qt::KeypadModifier;
    return (key == Qt::Key_Z && modifiers == (Qt::ControlModifier | Qt::ShiftModifier))
        || (key == Qt::Key_Y && modifiers == Qt::ControlModifier);
}

TagLogic *TagFieldBinding::target() const
{
    if (!m_tab)
        return nullptr;
    // Without a book or a selected tab, the keys act on the bound tab.
    if (BookLogic *book = m_tab->bookLogic(); book && book->curTagLogic().value())
        return book->curTagLogic().value();
    return m_tab;
}

bool TagFieldBinding::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const bool undo = isUndoKey(key->key(), key->modifiers());
    const bool redo = !undo && isRedoKey(key->key(), key->modifiers());
    if (!undo && !redo)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::ShortcutOverride) {
        // The key comes to the field as a key press instead of starting a shortcut of the window.
        event->accept();
        return true;
    }
    if (TagLogic *tab = target()) {
        if (undo)
            tab->undo();
        else
            tab->redo();
    }
    // The key is consumed even when there is no target, so the editor's own handling of it does
    // not run.
    return true;
}
