#include "pages/book_page/quick_input_bar_utils.h"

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
