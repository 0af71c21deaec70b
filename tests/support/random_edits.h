#pragma once

#include <QRandomGenerator>
#include <QString>

// Texts and edits that a writer's typing, deleting and pasting make, in a fixed order for a seed: Chinese, letter
// and digit runs, characters outside the basic plane (𠮷, emoji, flags, joined emoji), combining marks, every kind
// of line break, both blanks, U+FEFF. An edit starts at any unit, so it may cut a pair or a cluster.
class RandomEdits final
{
public:
    explicit RandomEdits(quint32 seed)
        : m_random(seed)
    { }

    // A text of count pieces, each one to four units.
    QString text(int count);
    // The text after one insertion, deletion or replacement of a few units, now and then after the whole text
    // is replaced.
    QString edit(const QString &text);

private:
    QRandomGenerator m_random;
};
