#pragma once

#include <QObject>
#include <QPointer>

class OvTextField;
class TagLogic;

// Attaches a text field of the editing view to its tab: the one call the view makes per field.
//   TagFieldBinding::bind(titleField, tab, true);
//   TagFieldBinding::bind(bodyField, tab, false);
// It installs the tab's input filters (the title also becomes one line of at most TagLogic::titleMaxLength
// characters), the tab's focus node (Tab in the body inserts "　　"), turns the document's own undo off, routes
// Ctrl+Z to undo and Ctrl+Shift+Z / Ctrl+Y to redo of the book's selected tab, shows the match the tab's find
// asks to reveal, and makes the field read-only while a replacement in the whole book runs. Saving needs nothing
// from the view: the tab follows its controllers. Lives as long as the field.
class TagFieldBinding final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TagFieldBinding)

public:
    static TagFieldBinding *bind(OvTextField *field, TagLogic *tab, bool isTitle);

    // The undo keys (Ctrl+Z) and redo keys (Ctrl+Shift+Z, Ctrl+Y); the Command key of a Mac keyboard arrives
    // as Control.
    static bool isUndoKey(int key, Qt::KeyboardModifiers modifiers);
    static bool isRedoKey(int key, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TagFieldBinding(OvTextField *field, TagLogic *tab, bool isTitle);

    TagLogic *target() const;

    QPointer<OvTextField> m_field;
    QPointer<TagLogic> m_tab;
    bool m_isTitle;
};
