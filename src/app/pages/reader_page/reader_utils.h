#pragma once

#include <QList>
#include <QSizeF>

#include "core/database/article/article.h"
#include "core/database/book/book.h"
#include "pages/reader_page/reader_page_bean.h"
#include "widgets/ov_text/ov_text_style.h"

class ReaderTextMeasurer;

// Cutting an article's text into the pages of the reading mode. Pure functions of their arguments.
class ReaderUtils final
{
public:
    // Laid out to estimate a page's length: ten Chinese numerals, five letters and six digits.
    static constexpr char16_t sample[] = u"一二三四五六七八九十abcde012345";
    static constexpr int sampleLength = 21;

    // About how many characters fill the page box: the box's width over the sample's average character width,
    // times the box's height over the sample's line height. It bounds the search for a page's end; a page never
    // holds more (0 for a box that holds nothing).
    static int estimateCharsPerPage(QSizeF size, const ReaderTextMeasurer &measurer);
    static int estimateCharsPerPage(QSizeF size, const OvTextStyle &style);

    // The pages of the article in a box of the size: each page takes as much text as fits, the first page
    // titleReserve less high (the title stands above it), and at least one character. The pages joined give back
    // the text exactly, newlines included; a page never ends between the two halves of a character written as a
    // surrogate pair. An empty text gives one empty page.
    static QList<ReaderPageRef> splitReaderPageBeans(
        const Book &book, const Article &article, const ReaderTextMeasurer &measurer, QSizeF size, qreal titleReserve);
    static QList<ReaderPageRef> splitReaderPageBeans(
        const Book &book, const Article &article, const OvTextStyle &style, QSizeF size, qreal titleReserve);

private:
    ReaderUtils() = delete;
};
