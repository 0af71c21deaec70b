#pragma once

#include <utility>

#include <QList>
#include <QStringView>

#include "widgets/ov_text_field/find_bean.h"

class OvFindUtils final
{
public:
    // Every occurrence of key in text, exact and case-sensitive, left to right and without overlap.
    // With a split position inside the text, the parts before and after it are searched apart, so no
    // match runs across it (the place of an input-method composition).
    static QList<FindBean> findAll(QStringView text, QStringView key, qsizetype splitAt = -1);

    // Index range [first, last) of the matches that touch the text range [from, to); matches are sorted.
    static std::pair<qsizetype, qsizetype> touching(const QList<FindBean> &matches, int from, int to);

private:
    OvFindUtils() = delete;
};
