#pragma once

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

private:
    QuickInputBarUtils() = delete;
};
