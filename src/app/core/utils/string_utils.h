#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include "core/beans/words_bean.h"

// The one word-counting rule and the small text tests the screens share.
class StringUtils final
{
public:
    // Counts on the worker pool and completes on the calling thread. The text is an implicitly shared copy.
    static QCoro::Task<WordsBean> countWords(QString text);
    // The counting rule itself: one pass over the UTF-16 code units, each looked at alone (so each half of a
    // surrogate pair is a symbol). Pure; safe on any thread.
    static WordsBean _countWords(const QString &text);
    // The share of the units [from, to) of the text in its counts: a run of letters and digits is counted at its
    // last unit, which looks at the unit after it (at to, when there is one). The counts of adjoining ranges add up
    // to the counts of the whole.
    static WordsBean countRange(QStringView text, qsizetype from, qsizetype to);
    // How many units two texts share at their start, and at their end (at most `limit`, so that the two never
    // overlap). Long texts are compared with memcmp in large chunks first: a long chapter in well under a millisecond.
    static qsizetype commonPrefix(QStringView a, QStringView b);
    static qsizetype commonSuffix(QStringView a, QStringView b, qsizetype limit);

    // At most the first count UTF-16 units of the text, one fewer where the cut would keep only the first half
    // of a surrogate pair.
    static QString leftWhole(const QString &text, qsizetype count);

    static bool isEmpty(const QString &text) { return text.isEmpty(); }
    static bool isNotEmpty(const QString &text) { return !text.isEmpty(); }
    // Whether the text contains a character 0-9.
    static bool isDigit(const QString &text);
    // Whether the text contains a character a-z or A-Z.
    static bool isLetter(const QString &text);
    // Whether the text contains one of , . ? ! ; and their full-width forms ， 。 ？ ！ ；.
    static bool isSymbol(const QString &text);
    // Whether a blank between the two belongs there: before ends in a letter, digit or sentence symbol and after
    // starts with a letter or digit.
    static bool isBetweenWord(const QString &before, const QString &after);
    // A mainland mobile number: "1" and exactly ten more digits, nothing else.
    static bool isPhone(const QString &text);

    // The text with every half of a surrogate pair that stands alone, and the noncharacters U+FFFE and U+FFFF,
    // replaced by U+FFFD: the database would give them back as other characters (a lone half joined to the one
    // after it, the noncharacters as U+FFFD). Text from outside (typed, pasted, received) passes through here before
    // the program keeps it, so that what is shown is what is stored. Returns the text itself, shared, when it has
    // none.
    static QString wellFormed(const QString &text);
    // The same in place, only inside [from, to) (a unit of a pair that crosses either end counts as paired with
    // its neighbour outside); true when something was replaced.
    static bool makeWellFormed(QString &text, qsizetype from = 0, qsizetype to = -1);

private:
    StringUtils() = delete;
};
