#pragma once

#include <QList>
#include <QPointer>

#include "widgets/ov_text_field/ov_input_filters.h"
#include "widgets/ov_view/ov_stateful_view.h"

class QScrollBar;
class OvTextField;
class TagLogic;

// The editing view of one open tab: the chapter's title field above its body field in one vertical scroll, in
// the editor's look. The body scrolls itself (a million characters are never laid out at once); the title rides
// above it and scrolls away first, and the one scroll bar at the right stands for both.
//
// The look is applied in place when a setting changes, so the fields, their caret and their scroll position
// survive a restyle. All text, focus and undo state belong to the tab's logic.
class OvEditor final : public OvStatefulView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvEditor)

public:
    explicit OvEditor(TagLogic *tagLogic, QWidget *parent = nullptr);
    ~OvEditor() override;

    TagLogic *tagLogic() const { return m_tagLogic; }
    // Null while the layout hides the title.
    OvTextField *titleField() const { return m_title; }
    OvTextField *textField() const { return m_text; }
    QScrollBar *scrollBar() const { return m_scrollBar; }
    // How far the title has scrolled out of view, 0 to its height.
    int titleShift() const { return m_titleShift; }

    // The filters of both fields in their order: the tab's automatic formatting, then its undo recorder.
    static QList<OvInputFilter> getTextInputFormatters(TagLogic *tagLogic, bool isTitle);
    static Qt::Alignment getTitleTextAlign();

    // Jumps to the end of the text (the caret stays where it is).
    void scrollToBottom();

protected:
    QWidget *onBuild() override;
    void onInit() override;
    void onDispose() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildTitleEditor();
    QWidget *buildTextEditor();
    void restyle();
    void relayout();
    void followBody();
    void showTitle();
    void setTitleShift(int shift);
    void syncScrollBarFromBody();
    void onScrollBarMoved(int value);
    bool handleWheel(QObject *watched, QWheelEvent *event);
    int titleHeight() const;

    QPointer<TagLogic> m_tagLogic;
    QWidget *m_column = nullptr;
    QPointer<OvTextField> m_title;
    QPointer<OvTextField> m_text;
    QScrollBar *m_scrollBar = nullptr;
    int m_titleShift = 0;
    // The body's scroll value last seen.
    int m_bodyValue = 0;
    bool m_syncing = false;
};
