#pragma once

#include <QPointer>
#include <QWidget>

#include "pages/reader_page/reader_page_bean.h"

class ReaderClock;
class ReaderLogic;

// One page of the reading mode as it fills the screen: the background of the reading style, the header line
// (back arrow with the book's name on an article's first page, the article's name on the others), the title
// above a first page, the page text, and the footer with the page number and the clock. It takes no input
// itself: the pager handles presses and asks it where the header is.
class ReaderItemPage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReaderItemPage)

public:
    static constexpr qreal statusBarHeight = 24;
    static constexpr quint32 nightBackground = 0xFF383838;

    ReaderItemPage(ReaderLogic *logic, ReaderPageRef page, QWidget *parent = nullptr);

    const ReaderPageRef &page() const { return m_page; }
    // The text of the header line and of the footer's page number, as shown.
    QString headerText() const;
    QString footerText() const;
    // Where the page text starts and how wide it is.
    QRectF textRect() const;
    // The back arrow and the header text: a press there closes the reading mode.
    QRectF headerHitRect() const;

    // Paints what lies over the background: header, title, text and page number.
    void paintContent(QPainter &painter) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<ReaderLogic> m_logic;
    ReaderPageRef m_page;
    // Bottom to top: the editor background (in the editor style), the painted content, the clock.
    QWidget *m_editorBg = nullptr;
    QWidget *m_content = nullptr;
    ReaderClock *m_clock = nullptr;
};
