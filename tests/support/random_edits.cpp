/*
 * Builds random text from a list of pieces and makes one random edit to a given text. Both draw
 * from the same generator, so each call also shifts the results of the calls after it.
 */
#include "support/random_edits.h"

#include <QStringList>

QString RandomEdits::text(int count)
{
    static const QStringList pieces{QStringLiteral("中"), QStringLiteral("文"), QStringLiteral("a"),
        QStringLiteral("Z"), QStringLiteral("7"), QStringLiteral("𠮷"), QStringLiteral("😀"), QStringLiteral("🇨🇳"),
        QStringLiteral("👩\u200d👧"), QStringLiteral("e\u0301"), QStringLiteral("\r\n"), QStringLiteral("\n"),
        QStringLiteral("\r"), QStringLiteral("\u3000"), QStringLiteral(" "), QStringLiteral("，"),
        QStringLiteral("\ufeff"), QStringLiteral("é")};
    QString out;
    for (int i = 0; i < count; ++i)
        out += pieces.at(m_random.bounded(int(pieces.size())));
    return out;
}

QString RandomEdits::edit(const QString &text)
{
    QString out = text;
    // The extra 1 allows a position at the very end; an empty text gives 0.
    const int at = m_random.bounded(int(out.size()) + 1);
    // 0 replaces the whole text, 1 to 7 insert, 8 to 13 delete, 14 to 19 overwrite up to 3 units.
    const int kind = m_random.bounded(20);
    if (kind == 0)
        out = this->text(m_random.bounded(700));
    else if (kind < 8)
        out.insert(at, this->text(m_random.bounded(1, 4)));
    else if (kind < 14)
        out.remove(at, m_random.bounded(1, 4));
    else
        out.replace(at, m_random.bounded(1, 4), this->text(m_random.bounded(1, 3)));
    return out;
}
