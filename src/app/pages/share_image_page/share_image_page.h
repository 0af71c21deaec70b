#pragma once

#include <optional>

#include <QPointer>

#include "core/database/article/article.h"
#include "core/database/book/book.h"
#include "widgets/ov_view/ov_stateful_view.h"

class ScreenshotController;
class SharePicture;

// One chapter laid out as a single tall picture in the look of the writing page, with buttons to save it, share
// it or close the page. Shows the chapter as it was handed over; the look settings apply at once.
class ShareImagePage final : public OvStatefulView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShareImagePage)

public:
    static constexpr qint64 manyWords = 10000;
    static constexpr const char *manyWordsWarning = "注意：此文章字数过多，图片和文字可能会非常模糊";
    static constexpr int buttonSize = 60;
    static constexpr int buttonGap = 12;
    static constexpr int buttonsRight = 20;
    static constexpr int buttonsBottom = 50;

    ShareImagePage(std::optional<Book> book, Article article, QWidget *parent = nullptr);

    // Opens the page over the window and returns at once. Without a book the author line and the book's name
    // are left out.
    static void start(std::optional<Book> book, Article article);
    // What the page says when the chapter is too long for one picture.
    static QString cutToast(qint64 shownWords);

    ScreenshotController *screenshotController() const { return m_screenshotController; }
    SharePicture *picture() const;

    void save();
    void share();

protected:
    void onInit() override;
    QWidget *onBuild() override;

private:
    QWidget *buildButton(const QString &caption, std::function<void()> action);

    std::optional<Book> m_book;
    Article m_article;
    ScreenshotController *m_screenshotController = nullptr;
    QPointer<SharePicture> m_picture;
    bool m_cutShown = false;
};
