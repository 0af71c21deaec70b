/*
 * Builds a scrolling grid of fixed-size cards. onBuild makes one card for each watched item on a
 * canvas and wraps the canvas in a scroll area. Each resize of that area passes the viewport's
 * width to the canvas, which derives the columns from it, moves the cards and fixes its own
 * height. The cards keep a copy of their book or group and pass taps and long presses on to
 * ShelfActions.
 */
#include "pages/home_page/classic_shelf.h"

#include <cmath>

#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>

#include "pages/home_page/cover_parts.h"
#include "pages/home_page/group_cover.h"
#include "pages/home_page/normal_book_cover.h"
#include "pages/home_page/shelf_actions.h"
#include "pages/home_page/shelf_press_area.h"
#include "widgets/ov_dialog/ov_dialog_paint.h"
#include "widgets/ov_theme/ov_font_utils.h"
#include "widgets/ov_theme/ov_text_paint.h"
#include "widgets/ov_theme/ov_theme_utils.h"

namespace {

constexpr qreal coverScale = 0.95;
const qreal maxCellWidth = OvFontUtils::autoScale(210);
constexpr int columnGap = 14;
constexpr int rowGap = 30;
constexpr int sideMargin = 30;
const qreal topMargin = OvFontUtils::autoScale(30);
const qreal bottomMargin = OvFontUtils::autoScale(16);
constexpr qreal bandHeight = 30;

// toSize rounds to the nearest pixel: 109.44 by 145.92 becomes 109 by 146.
QSize cardSize()
{
    return CoverParts::coverSize(coverScale).toSize();
}

class ClassicBookCard final : public ShelfPressArea
{
public:
    ClassicBookCard(Book book, QWidget *parent)
        : ShelfPressArea(parent)
        , m_book(std::move(book))
    {
        setObjectName(QStringLiteral("shelfCard"));
        setProperty("rowId", m_book.id);
        setFixedSize(cardSize());
        // The cover is a child of the card, so it lies over whatever paintEvent draws here.
        new NormalBookCover(m_book, coverScale, {.showDefaultCover = false, .showShadow = false}, this);
    }

protected:
    bool hasLongPress() const override { return true; }
    void onTap(QPoint) override { ShelfActions::openBook(m_book.id); }
    void onLongPress() override { ShelfActions::showBookSheet(m_book); }
    void onRightClick(QPoint globalPosition) override { ShelfActions::showBookMenu(this, globalPosition, m_book); }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const OvBaseTheme colors = OvThemeUtils::getColors(this);
        // The pen is 0.5 wide and centred on the outline, so an inset of 0.25 keeps all of the
        // stroke inside the widget.
        const QRectF card = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
        painter.setPen(QPen(colors.dividerE8, 0.5));
        painter.setBrush(colors.cardFF);
        painter.drawRoundedRect(card, 4, 4);
        // A book with a cover needs only the card's outline; the name and author below stand in
        // for a missing one.
        if (!m_book.getCover().isEmpty())
            return;
        // The author gets the bottom 30 pixels and the name all that is above: on a card 146 high
        // the dividing line lies at 116.
        const qreal lineY = height() - bandHeight;
        painter.setPen(colors.theme);
        OvTextPaint::draw(painter, QRectF(6, 0, width() - 12, lineY), m_book.name,
            {OvFontUtils::scaled(14.5), 1.25, 2, Qt::AlignCenter});
        painter.fillRect(QRectF(0, lineY, width(), 0.5), colors.dividerE8);
        painter.setPen(colors.text99);
        OvTextPaint::draw(painter, QRectF(4, lineY, width() - 8, bandHeight), m_book.author + QStringLiteral(" 著"),
            {OvFontUtils::scaled(12), 0, 1, Qt::AlignCenter});
    }

private:
    Book m_book;
};

// The group's name on a dark band across the bottom of its tile; a tap on it opens the group's sheet.
class ClassicGroupLabel final : public QWidget
{
public:
    ClassicGroupLabel(Group group, QWidget *parent)
        : QWidget(parent)
        , m_group(std::move(group))
    {
        setObjectName(QStringLiteral("groupLabel"));
        // The band is as high as the measured name plus 3 above and 3 below, with 4 spared on
        // either side, the same insets paintEvent uses. The parent's size is read once, here, so
        // the parent must have its final size before the label is made.
        const int width = parent->width();
        const QSizeF text = OvTextPaint::measure(m_group.name, width - 8, style());
        const int height = int(std::ceil(text.height())) + 6;
        setGeometry(0, parent->height() - height, width, height);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal r = OvFontUtils::autoScale(4);
        // Only the bottom corners are rounded, to follow the tile's lower edge. An alpha of 51 out
        // of 255 is black at 20%.
        painter.fillPath(OvDialogPaint::rounded(QRectF(rect()), {0, 0, r, r}), QColor(0, 0, 0, 51));
        painter.setPen(Qt::white);
        OvTextPaint::draw(painter, QRectF(rect()).adjusted(4, 3, -4, -3), m_group.name, style());
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        // Any button's press is accepted, or it would go on to the card underneath and start its
        // tap or long press as well. Only the left button arms the label.
        m_pressed = event->button() == Qt::LeftButton;
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        event->accept();
        // A press that is dragged off the band and released elsewhere does nothing.
        if (m_pressed && rect().contains(event->position().toPoint()))
            ShelfActions::showGroupSheet(m_group);
        m_pressed = false;
    }

private:
    static OvTextPaint::Style style() { return {OvFontUtils::scaled(11, 700), 1.25, 2, Qt::AlignCenter}; }

    Group m_group;
    bool m_pressed = false;
};

class ClassicGroupCard final : public ShelfPressArea
{
public:
    ClassicGroupCard(Group group, QWidget *parent)
        : ShelfPressArea(parent)
        , m_group(std::move(group))
    {
        setObjectName(QStringLiteral("shelfCard"));
        setProperty("rowId", m_group.id);
        // The size has to be set before the label is made, because the label takes its geometry
        // from it.
        setFixedSize(cardSize());
        new GroupCover(m_group, coverScale, true, true, this);
        (new ClassicGroupLabel(m_group, this))->raise();
    }

protected:
    bool hasLongPress() const override { return true; }
    void onTap(QPoint) override { ShelfActions::openGroup(m_group); }
    void onLongPress() override { ShelfActions::showGroupSheet(m_group); }

private:
    Group m_group;
};

// Places the cards: equal slots, each card at the top centre of its slot.
class ClassicCanvas final : public QWidget
{
public:
    using QWidget::QWidget;

    void add(QWidget *card) { m_cards << card; }

    // Example, if maxCellWidth is 210: a width of 800 leaves 740 between the margins, which gives
    // 4 columns and slots of (740 - 3 * 14) / 4 = 174.5. A card 109 wide is set in by 32.75, so
    // the first lands at x = 62.75, rounded to 63.
    void place(int width)
    {
        const int columns = ClassicShelf::columnCount(width);
        const qreal slot = (std::max(0, width - 2 * sideMargin) - (columns - 1) * columnGap) / qreal(columns);
        const QSize card = cardSize();
        qreal y = topMargin;
        for (qsizetype i = 0; i < m_cards.size(); ++i) {
            const int column = int(i % columns);
            // y moves on only when a new row starts, so after the loop it is still the top of the
            // last row.
            if (i > 0 && column == 0)
                y += card.height() + rowGap;
            const qreal x = sideMargin + column * (slot + columnGap) + (slot - card.width()) / 2;
            m_cards.at(i)->move(int(std::round(x)), int(std::round(y)));
        }
        const qreal bottom = m_cards.isEmpty() ? y : y + card.height();
        // The scroll area resizes the canvas to the viewport, so the height is fixed to keep the
        // content's full length scrollable. Without cards only the two margins remain.
        setFixedHeight(int(std::ceil(bottom + bottomMargin)));
    }

private:
    // In the order they were added, which is the order they are placed in. The canvas owns the
    // cards as their parent, not through this list.
    QList<QWidget *> m_cards;
};

class ClassicScroll final : public QScrollArea
{
public:
    ClassicScroll(ClassicCanvas *canvas)
        : m_canvas(canvas)
    {
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setWidgetResizable(true);
        viewport()->setAutoFillBackground(false);
        setWidget(canvas);
        // Must follow setWidget, which turns the background fill on for the widget it is given.
        canvas->setAutoFillBackground(false);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QScrollArea::resizeEvent(event);
        // If the new height makes a vertical bar appear and narrow the viewport, another resize
        // follows and places the cards again at that width.
        m_canvas->place(viewport()->width());
    }

private:
    ClassicCanvas *m_canvas;
};

} // namespace

ClassicShelf::ClassicShelf(ObservableList<ShelfItem> *items, QWidget *parent)
    : OvStatelessView(parent)
    , m_items(items)
{
    setObjectName(QStringLiteral("classicShelf"));
}

int ClassicShelf::columnCount(int width)
{
    const qreal available = width - 2 * sideMargin;
    // Also covers shelves narrower than their margins, where the available width is negative.
    if (available <= maxCellWidth)
        return 1;
    // The smallest count that keeps each slot within maxCellWidth. With 210, an available width of
    // 434 gives 448 / 224 = 2 columns of exactly 210, and 435 already gives 3. Taking off 1e-9
    // keeps a rounding error in an exact quotient from adding a column.
    return std::max(1, int(std::ceil((available + columnGap) / (maxCellWidth + columnGap) - 1e-9)));
}

QWidget *ClassicShelf::onBuild()
{
    auto *canvas = new ClassicCanvas;
    canvas->setAutoFillBackground(false);
    if (m_items) {
        // Reading the list through watch ties this build to it, so a change builds the shelf anew.
        // If the list is gone, the canvas stays empty.
        for (const ShelfItem &item : watch(*m_items)) {
            if (const Book *book = std::get_if<Book>(&item))
                canvas->add(new ClassicBookCard(*book, canvas));
            else
                canvas->add(new ClassicGroupCard(std::get<Group>(item), canvas));
        }
    }
    colors();
    return new ClassicScroll(canvas);
}
