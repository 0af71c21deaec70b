#include "pages/book_page/quick_input_bar_utils.h"

const QString QuickInputBarUtils::phraseEmpty = QStringLiteral("请输入短语");
const QString QuickInputBarUtils::phraseTooLong = QStringLiteral("字数超限，限20个字符");

QString QuickInputBarUtils::checkPhrase(const QString &text)
{
    if (text.isEmpty())
        return phraseEmpty;
    if (text.size() > maxPhraseLength)
        return phraseTooLong;
    return QString();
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
