#pragma once

#include <QHash>
#include <QPointer>
#include <QWidget>

class BookLogic;
class OvEditor;
class QLabel;
class QStackedWidget;
class TagLogic;

// The editing views of the open tabs, one per tab, kept alive while another tab is shown so a hidden tab keeps
// its scroll position and selection; only the view of a closed tab goes. Shows the current tab's view, or the
// placeholder while no tab is open.
class EditorPageDesktopTabViews final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EditorPageDesktopTabViews)

public:
    explicit EditorPageDesktopTabViews(BookLogic *bookLogic, QWidget *parent = nullptr);

    OvEditor *editorOf(const TagLogic *tag) const { return m_editors.value(tag); }
    OvEditor *currentEditor() const;
    QLabel *placeholder() const { return m_placeholder; }
    int editorCount() const { return int(m_editors.size()); }

    // Colour of the placeholder text (the editor's font colour; shown at 80 %).
    void setPlaceholderColor(const QColor &color);

private:
    void syncViews();
    void showCurrent();

    QPointer<BookLogic> m_bookLogic;
    QStackedWidget *m_stack;
    QLabel *m_placeholder;
    QHash<const TagLogic *, OvEditor *> m_editors;
};
