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

    // A quick phrase is 1 to maxPhraseLength characters (UTF-16 units).
    static constexpr int maxPhraseLength = 20;
    static const QString phraseEmpty;
    static const QString phraseTooLong;
    // Why the text cannot be a phrase ("请输入短语", "字数超限，限20个字符"), or the empty text when it can.
    static QString checkPhrase(const QString &text);

private:
    QuickInputBarUtils() = delete;
};
