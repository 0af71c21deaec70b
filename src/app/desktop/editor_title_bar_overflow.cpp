/*
 * Lays out one row of buttons and separators and keeps those that do not fit for a popup list.
 * Adding a piece, setting the list's button and resizing all end in place(), which works out the
 * positions and visibility afresh from the current widths. The hidden state it leaves on the
 * widgets is the only record of what overflowed: listedLabels() and showList() read it back.
 */
#include "desktop/editor_title_bar_overflow.h"

#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_popup/ov_popup_item.h"
#include "widgets/ov_popup/popup_utils.h"

EditorTitleBarOverflow::EditorTitleBarOverflow(int leftGap, int top, QWidget *parent)
    : QWidget(parent)
    , m_leftGap(leftGap)
    , m_top(top)
{
    setObjectName(QStringLiteral("editorTitleRow"));
}

int EditorTitleBarOverflow::fullWidth() const
{
    int width = m_leftGap;
    // Hidden pieces count too, so the sum does not depend on what place() hid before.
    for (const Piece &piece : m_pieces)
        width += piece.widget->width();
    return width;
}

QStringList EditorTitleBarOverflow::listedLabels() const
{
    QStringList labels;
    for (const Piece &piece : m_pieces) {
        // isHidden() reports the widget's own state; isVisible() would also be false while the
        // window is not shown yet, and every button would count as listed.
        if (!piece.separator && piece.widget->isHidden())
            labels << piece.label;
    }
    return labels;
}

void EditorTitleBarOverflow::addButton(QWidget *button, const QString &label, std::function<void()> onTap)
{
    // setParent() hides the widget and makes the row its owner; place() shows it again if it fits.
    button->setParent(this);
    m_pieces.append({button, false, label, std::move(onTap)});
    place();
}

void EditorTitleBarOverflow::addSeparator(QWidget *separator)
{
    separator->setParent(this);
    m_pieces.append({separator, true, QString(), {}});
    place();
}

void EditorTitleBarOverflow::setListButton(QWidget *button)
{
    button->setParent(this);
    m_listButton = button;
    place();
}

void EditorTitleBarOverflow::showList()
{
    if (!m_listButton)
        return;
    QList<OvPopupItem> items;
    for (const Piece &piece : m_pieces) {
        if (!piece.separator && piece.widget->isHidden())
            items.append({piece.label, piece.onTap});
    }
    if (items.isEmpty())
        return;
    const QPoint below = m_listButton->mapToGlobal(QPoint(0, m_listButton->height()));
    const OvNavigator *navigator = OvNavigator::of(this);
    PopupUtils::showList(this, items, navigator ? navigator->mapFromGlobal(below) : mapFromGlobal(below));
}

void EditorTitleBarOverflow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void EditorTitleBarOverflow::place()
{
    // With a left gap of 10, three buttons of 50 and a separator of 10 before the last,
    // fullWidth() is 170. In a width of 160 with a list button of 40, end is 120: the second
    // button ends at 110, the third would end at 170 and is hidden together with its separator.
    const bool all = fullWidth() <= width();
    const int end = all || !m_listButton ? width() : width() - m_listButton->width();
    // Every piece keeps its place in the row's order; those past the end are hidden. A separator waits for the
    // button after it: it shows only where that button shows too.
    int x = m_leftGap;
    bool full = false;
    QWidget *pendingSeparator = nullptr;
    for (const Piece &piece : m_pieces) {
        QWidget *widget = piece.widget;
        if (piece.separator) {
            widget->hide();
            widget->move(x, m_top + (heightOfButtons() - widget->height()) / 2);
            x += widget->width();
            pendingSeparator = full ? nullptr : widget;
            continue;
        }
        // Once a button does not fit, full stays set, so a narrower one further right cannot slip
        // in and break the order.
        full = full || x + widget->width() > end;
        widget->move(x, m_top);
        x += widget->width();
        widget->setVisible(!full);
        if (!full && pendingSeparator)
            pendingSeparator->show();
        pendingSeparator = nullptr;
    }
    if (m_listButton) {
        m_listButton->setVisible(!all);
        m_listButton->move(end, m_top);
        m_listButton->raise();
    }
}

int EditorTitleBarOverflow::heightOfButtons() const
{
    for (const Piece &piece : m_pieces) {
        if (!piece.separator)
            return piece.widget->height();
    }
    return 0;
}
