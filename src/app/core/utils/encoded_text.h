#pragma once

#include <QByteArray>
#include <QString>

#include "core/beans/words_bean.h"

// A text with its UTF-8 bytes and its counts, as a save stores them. Typing changes a few units of a long text, so
// the next text of an article is made from the previous one by the part that changed: the bytes and counts of the
// rest are taken over. Either way the result is the same as the whole-text work. Pure; safe on any thread.
struct EncodedText
{
    QString text;
    QByteArray utf8;  // text.toUtf8()
    WordsBean counts; // StringUtils::_countWords(text)

    // The whole-text work.
    static EncodedText of(const QString &text);
    // The same as of(text), made from previous by what differs between previous.text and text.
    static EncodedText following(const EncodedText &previous, const QString &text);

    // The length of the units' UTF-8 encoding as QString::toUtf8 makes it (4 bytes for a surrogate pair, 1 for a
    // lone half, which becomes '?'). No pair may cross either end of the units.
    static qsizetype utf8Length(QStringView units);
};
