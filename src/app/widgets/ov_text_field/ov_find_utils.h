#pragma once

#include <utility>

#include <QList>
#include <QStringView>

#include "widgets/ov_text_field/find_bean.h"

// Where a text changed since its matches were counted: the new text differs from the old one only in [from, to);
// what follows `to` is the old text that followed `to - delta`. Later edits widen the range; a touched position
// (where a composition opened or closed) is a change of no length.
struct OvChangedRange
{
    int from = 0;
    int to = 0;
    int delta = 0;

    static OvChangedRange edit(int position, int removed, int added)
    {
        return {position, position + added, added - removed};
    }
    // Adds an edit made after this range's (in the coordinates of the text this range describes).
    void addEdit(int position, int removed, int added);
    void addPosition(int position);
};

class OvFindUtils final
{
public:
    // Every occurrence of key in text, exact and case-sensitive, left to right and without overlap.
    // With a split position inside the text, the parts before and after it are searched apart, so no
    // match runs across it (the place of an input-method composition).
    static QList<FindBean> findAll(QStringView text, QStringView key, qsizetype splitAt = -1);

    // Brings the matches of the old text up to date with the new one after a change, as findAll would count
    // them. Only around the changed range is searched again (going on past it while a match that overlaps
    // itself moves the later ones); the other matches are kept or shifted, so the cost does not grow with
    // their number. The split (as in findAll) must lie inside the changed range, as must the old one.
    static void update(
        QList<FindBean> &matches, QStringView text, QStringView key, qsizetype splitAt, const OvChangedRange &change);

    // Index range [first, last) of the matches that touch the text range [from, to); matches are sorted.
    static std::pair<qsizetype, qsizetype> touching(const QList<FindBean> &matches, int from, int to);

private:
    OvFindUtils() = delete;
};
