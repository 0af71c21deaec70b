#pragma once

#include <optional>

#include <QImage>
#include <QString>
#include <QWidget>

#include "core/database/article/article.h"
#include "core/database/book/book.h"
#include "pages/reader_page/reader_text_layout.h"

// The chapter picture itself, the area the chapter image captures: the editor background, the title, the author
// line, the text and the footer with the book's name and the program's, in the editor's look. It is as wide as it
// is laid out and as high as its content, at least the window's height less 40.
//
// A picture is never taller than the capture can take at the window's pixel ratio (at most three slices of
// 16384 pixels, and within the capture's pixel limit): a chapter too long for that is shown up to the last line
// that fits, followed by a line that says where it stops. Only the lines in view are painted.
class SharePicture final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SharePicture)

public:
    static constexpr qreal statusBarHeight = 24;
    static constexpr qreal footerHeight = 40;
    static constexpr qreal footerBottom = 20;
    static constexpr qreal footerFontSize = 11;
    static constexpr const char16_t *appMark = u"创作自「墨舟」";

    SharePicture(
        std::optional<Book> book, Article article, QSizeF windowSize, qreal pixelRatio, QWidget *parent = nullptr);

    // The tallest picture (logical pixels) the capture takes at this width and pixel ratio.
    static qreal maxHeight(qreal width, qreal pixelRatio);
    // The line that ends a picture of a chapter too long for it.
    static QString cutNote(qint64 shownWords);

    // Lays the picture out again at the width, with the look settings as they are now.
    void relayout(qreal width);

    bool isTextCut() const { return m_cut; }
    // How much of the chapter's text the picture holds (UTF-16 units), and its words by the count setting.
    qsizetype shownLength() const { return m_shownLength; }
    qint64 shownWords() const { return m_shownWords; }
    bool hasAuthorLine() const;
    QString footerBookName() const;
    QRectF titleRect() const { return m_titleRect; }
    QRectF textRect() const { return m_textRect; }
    QRectF footerRect() const { return m_footerRect; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void loadBackground();
    void paintBackground(QPainter &painter, const QRect &area);
    void paintFooter(QPainter &painter);

    std::optional<Book> m_book;
    Article m_article;
    QSizeF m_windowSize;
    qreal m_pixelRatio = 1;

    // A solid colour, or a picture repeated downwards from the top.
    std::optional<QColor> m_bgColor;
    QImage m_bgImage;

    ReaderLaidText m_title;
    ReaderLaidText m_author;
    ReaderLaidText m_text;
    ReaderLaidText m_note;
    QRectF m_titleRect;
    QRectF m_authorRect;
    QRectF m_textRect;
    QRectF m_noteRect;
    QRectF m_footerRect;
    QColor m_color;
    OvTextStyle m_footerStyle;
    bool m_cut = false;
    qsizetype m_shownLength = 0;
    qint64 m_shownWords = 0;
    qreal m_height = 0;
    qreal m_width = 0;
};
