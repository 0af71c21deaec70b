/*
 * Supplies the quick-input bar's fixed symbol and pair lists and checks phrases against a list the
 * caller passes in, keeping no phrases itself.
 */
#include "pages/book_page/quick_input_bar_utils.h"

const QString QuickInputBarUtils::phraseEmpty = QStringLiteral("请输入短语");
// The 20 is written out here, so changing maxPhraseLength means changing this text too.
const QString QuickInputBarUtils::phraseTooLong = QStringLiteral("字数超限，限20个字符");
const QString QuickInputBarUtils::phraseExists = QStringLiteral("该短语已存在");

QString QuickInputBarUtils::checkPhrase(const QString &text, const QStringList &phrases, qsizetype editing)
{
    // A phrase of blanks inserts nothing a writer can see; it is refused like an empty one.
    if (text.trimmed().isEmpty())
        return phraseEmpty;
    // The untrimmed text is measured, so outer blanks count: 19 letters and two spaces make 21 and
    // are refused.
    if (text.size() > maxPhraseLength)
        return phraseTooLong;
    for (qsizetype i = 0; i < phrases.size(); ++i) {
        // Only an exact match is a duplicate. An editing of -1 equals no index, so a new phrase is
        // compared with the whole list.
        if (i != editing && phrases.at(i) == text)
            return phraseExists;
    }
    return QString();
}

qsizetype QuickInputBarUtils::locate(const QStringList &phrases, qsizetype index, const QString &phrase)
{
    // The bounds are tested first because at() requires a valid index. If "a" is removed from a,
    // b, c, index 1 holds "c", so looking for "b" falls through to the search and gives 0.
    if (index >= 0 && index < phrases.size() && phrases.at(index) == phrase)
        return index;
    return phrases.indexOf(phrase);
}

const QStringList &QuickInputBarUtils::symbols()
{
    static const QStringList s_symbols{
        QStringLiteral("，"),
        QStringLiteral("。"),
        QStringLiteral("？"),
        QStringLiteral("！"),
        QStringLiteral("："),
        QStringLiteral("“"),
        QStringLiteral("”"),
        QStringLiteral("、"),
        QStringLiteral("；"),
        QStringLiteral("……"),
        QStringLiteral("——"),
        QStringLiteral("～"),
        QStringLiteral("（"),
        QStringLiteral("）"),
        QStringLiteral("《"),
        QStringLiteral("》"),
        QStringLiteral("‘"),
        QStringLiteral("’"),
        QStringLiteral("@"),
        QStringLiteral("#"),
        QStringLiteral("¥"),
        QStringLiteral("$"),
        QStringLiteral("%"),
        QStringLiteral("&"),
        QStringLiteral("*"),
        QStringLiteral("｛"),
        QStringLiteral("｝"),
        QStringLiteral("【"),
        QStringLiteral("】"),
        QStringLiteral("［"),
        QStringLiteral("］"),
        QStringLiteral("「"),
        QStringLiteral("」"),
    };
    return s_symbols;
}

const QStringList &QuickInputBarUtils::twinSymbols()
{
    // The two straight-quote pairs have the same character on both sides, so the character alone
    // cannot tell opening from closing.
    static const QStringList s_twins{
        QStringLiteral("“”"),
        QStringLiteral("\"\""),
        QStringLiteral("‘’"),
        QStringLiteral("''"),
        QStringLiteral("《》"),
        QStringLiteral("<>"),
        QStringLiteral("〈〉"),
        QStringLiteral("（）"),
        QStringLiteral("()"),
        QStringLiteral("[]"),
        QStringLiteral("［］"),
        QStringLiteral("｛｝"),
        QStringLiteral("{}"),
        QStringLiteral("「」"),
        QStringLiteral("【】"),
        QStringLiteral("『』"),
    };
    return s_twins;
}
