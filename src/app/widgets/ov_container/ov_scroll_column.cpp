/*
 * Puts a column into a frameless, transparent scroll area that keeps resizing it to the viewport,
 * and returns the area without a parent.
 */
#include "widgets/ov_container/ov_scroll_column.h"

#include <QFrame>
#include <QScrollArea>

QScrollArea *OvScrollColumn::wrap(QWidget *column)
{
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    scroll->setWidget(column);
    return scroll;
}
