#pragma once

#include <QString>
#include <QStringList>

// The fixed lists of the quick-input bar: the symbols it offers, in bar order, and the paired symbols that
// typing (or tapping) an opening symbol completes.
class QuickInputBarUtils final
{
public:
    // 33 texts; "……" and "——" are two characters long.
    static const QStringList &symbols();
    // 16 two-character texts, each an opening symbol followed by its closing symbol.
    static const QStringList &twinSymbols();

    // A quick phrase is 1 to maxPhraseLength characters (UTF-16 units), not only blanks, and appears once in its
    // book's list.
    static constexpr int maxPhraseLength = 20;
    static const QString phraseEmpty;
    static const QString phraseTooLong;
    static const QString phraseExists;
    // Why the text cannot join the phrases ("请输入短语" for an empty or blank text, "字数超限，限20个字符",
    // "该短语已存在"), or the empty text when it can. editing is the index of the phrase the text replaces (its
    // own place is no duplicate), -1 for a new phrase.
    static QString checkPhrase(const QString &text, const QStringList &phrases = {}, qsizetype editing = -1);
    // Where the phrase seen at index stands now: index while it still holds the phrase, else the phrase's first
    // place, -1 when it is gone. Views call it when the writer acts, since the list may have changed since they
    // were built.
    static qsizetype locate(const QStringList &phrases, qsizetype index, const QString &phrase);

private:
    QuickInputBarUtils() = delete;
};
