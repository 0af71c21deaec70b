#pragma once

#include <QRandomGenerator>
#include <QString>

// Texts for cutting into pages, made with a fixed seed.
namespace ReaderTexts {

// Chinese prose in paragraphs that start with a full-width indent, with Latin words, digits and, when asked,
// characters written as surrogate pairs (ideographs beyond the first plane, emoji) here and there.
inline QString prose(qsizetype length, bool surrogates, quint32 seed = 7)
{
    static const QString common
        = QStringLiteral("的一是在不了有和人这中大为上个国我以要他时来用们生到作地于出就分对成会可主发"
                         "年动同工也能下过子说产种面而方后多定行学法所民得经十三之进着等部度家电力里如水化");
    static const QString punctuation = QStringLiteral("，。、；：？！“”");
    static const QStringList latin{QStringLiteral("Plumeo"), QStringLiteral("chapter"), QStringLiteral("2024")};
    static const QStringList pairs{QStringLiteral("\U00020000"), QStringLiteral("\U0001F600"),
        QStringLiteral("\U0002A6A5"), QStringLiteral("\U0001F4D6")};
    QRandomGenerator random(seed);
    QString text = QStringLiteral("　　");
    while (text.size() < length) {
        const int roll = int(random.bounded(100));
        if (roll < 3)
            text += QStringLiteral("\n　　");
        else if (roll < 4)
            text += QStringLiteral("\n\n");
        else if (roll < 12)
            text += punctuation.at(random.bounded(int(punctuation.size())));
        else if (roll < 14)
            text += QLatin1Char(' ') + latin.at(random.bounded(int(latin.size()))) + QLatin1Char(' ');
        else if (surrogates && roll < 22)
            text += pairs.at(random.bounded(int(pairs.size())));
        else
            text += common.at(random.bounded(int(common.size())));
    }
    return text;
}

} // namespace ReaderTexts
