#include "pages/editor_page/editor_tab_scroll.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>

QScrollArea *EditorTabScroll::make(
    const QList<QWidget *> &items, QWidget *current, int height, int spacing, QMargins margins)
{
    auto *scroll = new QScrollArea;
    // A tap on a tab leaves the keyboard focus in the field the writer was typing in.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(false);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setFixedHeight(height);
    auto *strip = new QWidget;
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(margins);
    row->setSpacing(spacing);
    for (QWidget *item : items)
        row->addWidget(item);
    strip->adjustSize();
    scroll->setWidget(strip);
    // The scroll area fills its widget's background; the strip's colour shows through instead.
    strip->setAutoFillBackground(false);
    if (current) {
        const QPointer<QScrollArea> area = scroll;
        const QPointer<QWidget> item = current;
        QTimer::singleShot(0, scroll, [area, item] {
            if (area && item)
                area->ensureWidgetVisible(item, 0, 0);
        });
    }
    return scroll;
}
