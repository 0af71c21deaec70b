/*
 * Keeps a stack of editors in step with the book's open tabs. A change of the tab list runs
 * syncViews(), which drops and creates editors and then selects one; a change of the current tab
 * runs only showCurrent(). Both read the logic afresh each time, and without a logic the
 * placeholder stays.
 */
#include "desktop/editor_page_desktop_tab_views.h"

#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "pages/book_page/book_logic.h"
#include "pages/book_page/tag_logic.h"
#include "pages/editor_page/ov_editor.h"
#include "widgets/ov_text_field/ov_text_field.h"
#include "widgets/ov_theme/ov_font_utils.h"
#include "widgets/ov_view/ov_view_base.h"

EditorPageDesktopTabViews::EditorPageDesktopTabViews(BookLogic *bookLogic, QWidget *parent)
    : QWidget(parent)
    , m_bookLogic(bookLogic)
    , m_stack(new QStackedWidget(this))
    , m_placeholder(new QLabel(QStringLiteral("未打开章节或相关"), this))
{
    setObjectName(QStringLiteral("editorTabViews"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);
    m_placeholder->setObjectName(QStringLiteral("editorPlaceholder"));
    m_placeholder->setTextFormat(Qt::PlainText);
    m_placeholder->setAlignment(Qt::AlignCenter);
    m_placeholder->setFont(OvFontUtils::px(14));
    m_stack->addWidget(m_placeholder);
    if (bookLogic) {
        connect(&bookLogic->tagLogics(), &ObservableBase::changed, this, &EditorPageDesktopTabViews::syncViews);
        connect(&bookLogic->curTagLogic(), &ObservableBase::changed, this, &EditorPageDesktopTabViews::showCurrent);
    }
    // The signals report only later changes, so tabs that are already open need this first pass.
    syncViews();
}

OvEditor *EditorPageDesktopTabViews::currentEditor() const
{
    // Null while the placeholder is shown, because the cast fails on a label.
    return qobject_cast<OvEditor *>(m_stack->currentWidget());
}

void EditorPageDesktopTabViews::setPlaceholderColor(const QColor &color)
{
    QColor shown = color;
    // Scales the colour's own opacity instead of replacing it: an alpha of 0.5 becomes 0.4.
    shown.setAlphaF(color.alphaF() * 0.8);
    QPalette p = m_placeholder->palette();
    p.setColor(QPalette::WindowText, shown);
    m_placeholder->setPalette(p);
}

void EditorPageDesktopTabViews::syncViews()
{
    const QList<TagLogic *> tabs = m_bookLogic ? m_bookLogic->tagLogics().value() : QList<TagLogic *>();
    for (auto it = m_editors.begin(); it != m_editors.end();) {
        // The key is only compared as a pointer and not dereferenced, so this works even if the
        // closed tab's object is already gone.
        if (!tabs.contains(const_cast<TagLogic *>(it.key()))) {
            OvEditor *gone = it.value();
            m_stack->removeWidget(gone);
            OvViewBase::disposeTree(gone);
            // Deletion waits for the event loop, so the editor is taken out of the stack and the
            // hash first and cannot be selected again.
            gone->deleteLater();
            it = m_editors.erase(it);
        } else {
            ++it;
        }
    }
    for (TagLogic *tab : tabs) {
        if (m_editors.contains(tab))
            continue;
        auto *editor = new OvEditor(tab);
        editor->setObjectName(QStringLiteral("ovEditor_") + tab->articleId());
        m_editors.insert(tab, editor);
        m_stack->addWidget(editor);
    }
    showCurrent();
}

void EditorPageDesktopTabViews::showCurrent()
{
    TagLogic *current = m_bookLogic ? m_bookLogic->curTagLogic().value() : nullptr;
    // A current tab that has no editor yet gives null here and falls back to the placeholder;
    // syncViews() selects again once the editors exist.
    OvEditor *editor = current ? m_editors.value(current) : nullptr;
    m_stack->setCurrentWidget(editor ? static_cast<QWidget *>(editor) : m_placeholder);
}
