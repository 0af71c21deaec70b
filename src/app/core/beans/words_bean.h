#pragma once

#include <QMetaType>
#include <QtGlobal>

// The counts of one text. A word is an ideograph of U+4E00..U+9FA5 or a run of ASCII letters and digits;
// blanks and line breaks never count as words or symbols.
struct WordsBean
{
    qint64 spaceCount = 0;  // U+0020 and U+3000
    qint64 symbolCount = 0; // everything else that is not a word, blank or line break
    qint64 textCount = 0;   // words
    qint64 lineCount = 0;   // each CR and each LF

    qint64 wordsNumText() const { return textCount; }
    qint64 wordsNumAll() const { return textCount + symbolCount; }
    qint64 getWordsNum(bool onlyText) const { return onlyText ? wordsNumText() : wordsNumAll(); }
    // The number shown, by the setting isOnlyTextMode as it is at the moment of the call. GUI thread only.
    qint64 getWordsNumBySetting() const;

    friend bool operator==(const WordsBean &, const WordsBean &) = default;
};

Q_DECLARE_METATYPE(WordsBean)
