#pragma once

#include <QPointer>
#include <QScrollArea>

#include "widgets/ov_view/ov_stateless_view.h"

// The frame of the editor's setting panels: a title row 40 high with the panel's title and a close button, over
// the panel's body in a vertical scroll view. The same panel serves in the right area of the desktop editing
// screen and as a bottom sheet (show()).
//
// The close button stores hide into editorRightAreaType (which takes the right area away); in a bottom sheet it
// also closes that sheet.
class EditorBaseDialog : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EditorBaseDialog)

public:
    // Every panel of the right area puts its title so, whatever frame it has: the title does not move when the
    // writer switches panels.
    static constexpr int titleHeight = 40;
    static constexpr int titleInset = 15;
    static constexpr double titleFontSize = 13;

    explicit EditorBaseDialog(QWidget *parent = nullptr);

    virtual QString getTitle() const = 0;

    // Shows the panel as a bottom sheet with a transparent barrier and no enter or exit animation, and returns at
    // once. The sheet takes the panel.
    void show();
    bool isInSheet() const { return m_inSheet; }
    // The close button's action.
    void closePanel();
    QWidget *closeButton() const { return m_close; }
    QScrollArea *scrollArea() const { return m_scroll; }

protected:
    // The panel's body; built once, inside the scroll view. Parts that follow settings observe them themselves.
    virtual QWidget *buildWidgets() = 0;
    QWidget *onBuild() final;

private:
    bool m_inSheet = false;
    QPointer<QWidget> m_close;
    QPointer<QScrollArea> m_scroll;
};
