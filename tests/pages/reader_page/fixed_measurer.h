#pragma once

#include <cmath>

#include "pages/reader_page/reader_text_layout.h"

// A measurer whose every character (one unit or one surrogate pair) is charWidth wide and every line lineHeight
// high; lines wrap after as many whole characters as fit, and each "\n" starts a new line.
class FixedMeasurer final : public ReaderTextMeasurer
{
public:
    FixedMeasurer(qreal charWidth, qreal lineHeight)
        : m_charWidth(charWidth)
        , m_lineHeight(lineHeight)
    { }

    static qsizetype characters(QStringView text)
    {
        qsizetype count = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (!(text.at(i).isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate()))
                ++count;
        }
        return count;
    }

    int lines(QStringView text, qreal width) const
    {
        const qsizetype perLine = std::max<qsizetype>(1, qsizetype(std::floor(width / m_charWidth)));
        int total = 0;
        qsizetype start = 0;
        while (true) {
            const qsizetype end = text.indexOf(u'\n', start);
            const QStringView paragraph = end < 0 ? text.mid(start) : text.mid(start, end - start);
            const qsizetype n = characters(paragraph);
            total += int(std::max<qsizetype>(1, (n + perLine - 1) / perLine));
            if (end < 0)
                return total;
            start = end + 1;
        }
    }

    qreal height(QStringView text, qreal width) const override { return lines(text, width) * m_lineHeight; }
    QSizeF singleLine(QStringView text) const override { return {characters(text) * m_charWidth, m_lineHeight}; }

private:
    qreal m_charWidth;
    qreal m_lineHeight;
};
