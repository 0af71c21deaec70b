#pragma once

#include <QList>
#include <QMargins>

class QScrollArea;
class QWidget;

// The horizontally scrolling row of the tab strips: the items side by side without scroll bars or a background of
// its own, the current item scrolled into view once the row is laid out.
class EditorTabScroll final
{
public:
    // Takes the items; current (one of them, or null) is revealed.
    static QScrollArea *make(
        const QList<QWidget *> &items, QWidget *current, int height, int spacing, QMargins margins);

private:
    EditorTabScroll() = delete;
};
