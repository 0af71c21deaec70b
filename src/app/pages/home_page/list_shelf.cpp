/*
 * Shows the shelf as a scrolling column with one row for each item. A build walks the watched list
 * and makes new rows, each holding its own copy of a book or a group. Presses reach a row through
 * the hooks of ShelfPressArea, and the row passes them to ShelfActions according to the type it
 * holds. Book rows also start a query for their counts, which may finish after the row has been
 * replaced.
 */
#include "pages/home_page/list_shelf.h"

#include <exception>

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/helper/book_helper.h"
#include "core/utils/task_utils.h"
#include "pages/home_page/cover_parts.h"
#include "pages/home_page/group_cover.h"
#include "pages/home_page/normal_book_cover.h"
#include "pages/home_page/shelf_actions.h"
#include "pages/home_page/shelf_press_area.h"
#include "widgets/ov_assets/ov_assets.h"
#include "widgets/ov_text/ov_text.h"
#include "widgets/ov_theme/ov_font_utils.h"
#include "widgets/ov_theme/ov_theme_utils.h"

namespace {

// 0.75 x 0.95 = 0.7125 of the full cover size.
constexpr qreal coverScale = 0.75 * 0.95;
constexpr int moreSize = 50;

// The 50 by 50 button at the right of a row.
class RowMoreButton final : public QWidget
{
public:
    RowMoreButton(std::function<void()> onTap, QWidget *parent)
        : QWidget(parent)
        , m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("rowMore"));
        setFixedSize(moreSize, moreSize);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const qreal icon = 22;
        OvAssets::paint(painter, QRectF((width() - icon) / 2, (height() - icon) / 2, icon, icon),
            QString::fromLatin1(CoverParts::moreIcon), OvThemeUtils::getColors(this).text66);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        // Only a left press arms the button, but every press is accepted, so that it does not
        // travel on to the row, which handles presses itself.
        m_pressed = event->button() == Qt::LeftButton;
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        event->accept();
        // Moving off the button before letting go cancels the tap.
        if (m_pressed && rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
        m_pressed = false;
    }

private:
    std::function<void()> m_onTap;
    bool m_pressed = false;
};

// Two volumes, 30 chapters and 50000 words give "2卷 30章 50000字".
QString bookCounts(const Book &book)
{
    return QString::number(book.volumeCount) + QStringLiteral("卷 ") + QString::number(book.chapterCount)
        + QStringLiteral("章 ") + QString::number(book.wordsCount) + QStringLiteral("字");
}

// One row of the list.
class ListShelfRow final : public ShelfPressArea
{
public:
    ListShelfRow(ShelfItem item, const OvBaseTheme &colors, QWidget *parent)
        : ShelfPressArea(parent)
        , m_item(std::move(item))
    {
        setObjectName(QStringLiteral("shelfRow"));
        setProperty("rowId", ShelfItems::idOf(m_item));
        // 130 x 0.95 = 123.5, which rounds to 124 pixels.
        setFixedHeight(qRound(ListShelf::rowHeight));
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(16, 0, 0, 0);
        row->setSpacing(16);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(0);
        // Together with the stretch added after the last line, this centres the texts vertically.
        texts->addStretch();
        // Adds one line of text, with a gap of the given height above it. Labels let mouse events
        // through, so pressing on a text counts as pressing on the row.
        const auto line = [&](const QString &text, qreal size, QColor colour, int above) {
            auto *label = new OvText(text, {.fontSize = size, .color = colour, .maxLines = 1});
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            if (above > 0)
                texts->addSpacing(above);
            texts->addWidget(label);
            return label;
        };
        if (const Book *book = std::get_if<Book>(&m_item)) {
            // With hover info off the cover does not query its counts, so the row runs its own
            // query below.
            row->addWidget(new NormalBookCover(*book, coverScale, {.showHoverInfo = false, .showMoreButton = false}), 0,
                Qt::AlignVCenter);
            line(book->name, 17, colors.text33, 0);
            line(book->author + QStringLiteral(" 著"), 13, colors.text99, 2);
            // The counts already in the book are shown first and replaced when the query returns.
            m_counts = line(bookCounts(*book), 13, colors.text99, 2);
            m_counts->setObjectName(QStringLiteral("rowCounts"));
            TaskUtils::fireAndForget(fillCounts(QPointer<OvText>(m_counts), *book), QStringLiteral("row counts"));
        } else {
            const Group &group = std::get<Group>(m_item);
            row->addWidget(new GroupCover(group, coverScale, false, false), 0, Qt::AlignVCenter);
            line(group.name, 17, colors.text33, 0);
            line(QString::number(group.bookCount) + QStringLiteral("本 ") + QString::number(group.wordsCount)
                    + QStringLiteral("字"),
                13, colors.text99, 2);
        }
        texts->addStretch();
        row->addLayout(texts, 1);
        // The button does the same as a long press, so both open the same sheet.
        row->addWidget(new RowMoreButton([this] { onLongPress(); }, this), 0, Qt::AlignVCenter);
    }

protected:
    bool hasLongPress() const override { return true; }

    // The item holds either a book or a group, so when get_if finds no book, std::get for the
    // group cannot throw.
    void onTap(QPoint) override
    {
        if (const Book *book = std::get_if<Book>(&m_item))
            ShelfActions::openBook(book->id);
        else
            ShelfActions::openGroup(std::get<Group>(m_item));
    }

    void onLongPress() override
    {
        if (const Book *book = std::get_if<Book>(&m_item))
            ShelfActions::showBookSheet(*book);
        else
            ShelfActions::showGroupSheet(std::get<Group>(m_item));
    }

    // Group rows have no right-click menu.
    void onRightClick(QPoint globalPosition) override
    {
        if (const Book *book = std::get_if<Book>(&m_item))
            ShelfActions::showBookMenu(this, globalPosition, *book);
    }

private:
    // A static coroutine with its arguments by value: they are copied into its frame, so it needs
    // nothing from the row, which a rebuild can delete during the query. On failure the label
    // keeps the counts it had.
    static QCoro::Task<> fillCounts(QPointer<OvText> label, Book book)
    {
        try {
            const Book filled = co_await BookHelper::queryInfo(book);
            // Null when the label was destroyed in the meantime.
            if (label)
                label->setText(bookCounts(filled));
        } catch (const std::exception &e) {
            qWarning("row counts failed: %s", e.what());
        }
    }

    ShelfItem m_item;
    OvText *m_counts = nullptr;
};

} // namespace

ListShelf::ListShelf(ObservableList<ShelfItem> *items, QWidget *parent)
    : OvStatelessView(parent)
    , m_items(items)
{
    setObjectName(QStringLiteral("listShelf"));
}

QWidget *ListShelf::onBuild()
{
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the column take the width of the viewport, so rows stretch with the window.
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    auto *column = new QWidget;
    column->setAutoFillBackground(false);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The pointer is guarded: if the list is gone, the build gives an empty column.
    if (m_items) {
        const OvBaseTheme theme = colors();
        // Going through watch ties this build to the list, so a later change causes a new one.
        for (const ShelfItem &item : watch(*m_items))
            layout->addWidget(new ListShelfRow(item, theme, column));
    }
    // Takes up the spare height, so a short list stays at the top.
    layout->addStretch();
    scroll->setWidget(column);
    // QScrollArea::setWidget switches background filling on for its widget, so it has to be
    // switched off again after that call.
    column->setAutoFillBackground(false);
    return scroll;
}
