#pragma once

#include <QList>
#include <QObject>
#include <QString>

class OvPlainTextEdit;

// Marks the find matches of the edit's controller that are on screen: every match on 0x99FFFF02, the current
// one on 0x99FF9633, in black. Only the visible matches become extra selections (all of them would cost
// several milliseconds per keystroke in a long chapter); the list follows edits, scrolling and resizing.
class OvFindHighlighter final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvFindHighlighter)

public:
    explicit OvFindHighlighter(OvPlainTextEdit *edit);

    void refresh();

    static constexpr unsigned currentColor = 0x99FF9633;
    static constexpr unsigned otherColor = 0x99FFFF02;

private:
    struct Mark
    {
        int start;
        int end;
        bool current;
        bool operator==(const Mark &) const = default;
    };

    OvPlainTextEdit *m_edit;
    QList<Mark> m_shown;
};
