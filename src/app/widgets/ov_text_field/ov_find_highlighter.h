#pragma once

#include <QList>
#include <QObject>
#include <QString>

class OvPlainTextEdit;

// Marks the find matches of the edit's controller that are on screen: every match on 0x99FFFF02, the current
// one on 0x99FF9633, in black. Only the visible matches are handed to the edit, which paints them itself (as
// extra selections each mark made Qt draw its whole paragraph again under a clip path, about 10 ms per repaint
// of a screen full of marks); the list follows edits, scrolling and resizing.
class OvFindHighlighter final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvFindHighlighter)

public:
    explicit OvFindHighlighter(OvPlainTextEdit *edit);

    void refresh();

    static constexpr unsigned currentColor = 0x99FF9633;
    static constexpr unsigned otherColor = 0x99FFFF02;

    static constexpr unsigned textColor = 0xFF000000;

private:
    OvPlainTextEdit *m_edit;
};
