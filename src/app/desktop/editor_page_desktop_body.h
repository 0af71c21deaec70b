#pragma once

#include <QPointer>
#include <QWidget>

#include "core/setting/setting_editor_layout.h"

class OvDrag;

// The body row of the desktop editing screen: the left area, a line, the centre, a line, the right area, with the
// two resize handles laid over the edges. Side areas are as wide as their stored widths; a window too narrow for
// both and a usable centre shrinks them for display only (the stored widths stay).
class EditorPageDesktopBody final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EditorPageDesktopBody)

public:
    static constexpr int handleWidth = 7;
    // The narrowest the text column's area becomes while side areas can give way: a line of some twenty characters
    // at the default size. Side areas shrunk for it keep at least minShrunkSide, the least width their panels are
    // laid out for (the least a handle sets); below that the centre gives way instead.
    static constexpr int minCentreWidth = 360;
    static constexpr int minShrunkSide = int(SettingEditorBar::minAreaWidth);

    struct Widths
    {
        int left = 0;
        int right = 0;
        int centre = 0;
    };
    // What each piece gets in a body of that width; 0 for an area that is not shown.
    static Widths displayWidths(int bodyWidth, double left, double right, bool showLeft, bool showRight);

    EditorPageDesktopBody(QWidget *left, QWidget *centre, QWidget *right, QWidget *parent = nullptr);

    QWidget *leftArea() const { return m_left; }
    QWidget *centre() const { return m_centre; }
    QWidget *rightArea() const { return m_right; }
    OvDrag *leftHandle() const { return m_leftHandle; }
    OvDrag *rightHandle() const { return m_rightHandle; }

    void setLeftWidth(double width, bool shown);
    void setRightWidth(double width, bool shown);
    void setBorderColor(const QColor &color);

Q_SIGNALS:
    // Horizontal movement of a handle during a drag, and double clicks on it.
    void leftDragged(qreal dx);
    void rightDragged(qreal dx);
    void leftReset();
    void rightReset();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void relayout();

    QWidget *m_left;
    QWidget *m_centre;
    QWidget *m_right;
    OvDrag *m_leftHandle;
    OvDrag *m_rightHandle;
    double m_leftWidth = 0;
    double m_rightWidth = 0;
    bool m_showLeft = false;
    bool m_showRight = false;
    QColor m_border;
    int m_line1 = 0;
    int m_line2 = 0;
};
