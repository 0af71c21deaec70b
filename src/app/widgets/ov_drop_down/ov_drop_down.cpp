#include "widgets/ov_drop_down/ov_drop_down.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>

#include "widgets/ov_theme/ov_base_theme.h"
#include "widgets/ov_theme/ov_scroll_bar_style.h"
#include "widgets/ov_theme/ov_theme_utils.h"

namespace {

constexpr int entryHeight = 30;
constexpr int textInset = 12;
constexpr int markWidth = 3;
// The longest the open list grows before it scrolls, and its distance from the window's edges.
constexpr int maxListEntries = 10;
constexpr int windowMargin = 8;
constexpr int listScrollBarWidth = 10;

QColor mixed(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
        float(a.greenF() + (b.greenF() - a.greenF()) * t), float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// Draws the entries of the open list itself: the style's own entries take the palette's highlight colours, which
// a screen's palette may leave white on white.
class EntryDelegate final : public QStyledItemDelegate
{
public:
    explicit EntryDelegate(OvDropDown *box)
        : QStyledItemDelegate(box)
        , m_box(box)
    { }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const OvDropDown::ListColors colors = OvDropDown::listColors(OvThemeUtils::getColors(m_box));
        const bool hovered = option.state & (QStyle::State_Selected | QStyle::State_MouseOver);
        const bool chosen = index.row() == m_box->currentIndex();
        painter->save();
        painter->fillRect(option.rect, hovered ? colors.hovered : colors.ground);
        if (chosen)
            painter->fillRect(
                QRect(option.rect.left(), option.rect.top() + 5, markWidth, option.rect.height() - 10), colors.mark);
        QFont font = m_box->font();
        if (chosen)
            font.setWeight(QFont::Bold);
        painter->setFont(font);
        painter->setPen(colors.text);
        const QRect area = option.rect.adjusted(textInset, 0, -textInset / 2, 0);
        const QString text = QFontMetrics(font).elidedText(index.data().toString(), Qt::ElideRight, area.width());
        painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter, text);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        QFont font = m_box->font();
        font.setWeight(QFont::Bold);
        const QFontMetrics metrics(font);
        return QSize(metrics.horizontalAdvance(index.data().toString()) + 2 * textInset,
            qMax(entryHeight, metrics.height() + 10));
    }

private:
    OvDropDown *m_box;
};

} // namespace

OvDropDown::OvDropDown(Look look, QWidget *parent)
    : QComboBox(parent)
    , m_look(look)
{
    setItemDelegate(new EntryDelegate(this));
    if (look == Look::Boxed)
        setFixedHeight(entryHeight);
    else
        setFrame(false);
    connect(&OvThemeUtils::appTheme(), &ObservableBase::changed, this, &OvDropDown::applyLook);
    applyLook();
}

OvDropDown::ListColors OvDropDown::listColors(const OvBaseTheme &theme)
{
    // The tint stays light enough under the dark text of the light themes, and dark enough under the light text
    // of the dark one.
    return {theme.cardFF, mixed(theme.cardFF, theme.theme, theme.isDark ? 0.22 : 0.12), theme.text33, theme.theme};
}

void OvDropDown::applyLook()
{
    const OvBaseTheme theme = OvThemeUtils::getColors(this);
    const ListColors colors = listColors(theme);
    const QString text = colors.text.name(QColor::HexArgb);
    // Both looks show the arrow, and their list opens as a list beside the box rather than over it.
    const QString box = m_look == Look::Boxed
        ? QStringLiteral("QComboBox { border: 0.5px solid #DDDDDD; border-radius: 4px; padding: 0 4px 0 8px;"
                         " background: transparent; color: %1; combobox-popup: 0; }"
                         "QComboBox::drop-down { border: none; width: 22px; }"
                         "QComboBox::down-arrow { image: url(:/assets/icons/ic_arrow_drop_down.svg);"
                         " width: 22px; height: 22px; }")
              .arg(text)
        : QStringLiteral("QComboBox { border: none; background: transparent; color: %1; combobox-popup: 0; }"
                         "QComboBox::drop-down { border: none; width: 24px; }"
                         "QComboBox::down-arrow { image: url(:/assets/icons/ic_arrow_drop_down.svg);"
                         " width: 24px; height: 24px; }")
              .arg(text);
    setStyleSheet(box
        + QStringLiteral("QAbstractItemView { background: %1; border: 0.5px solid %2; outline: 0; }")
              .arg(colors.ground.name(QColor::HexArgb), theme.borderCC.name(QColor::HexArgb)));
    // The list scrolls with a bar of its own; the view was made for the style's list over the box, which has none.
    view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view()->verticalScrollBar()->setStyleSheet(OvScrollBarStyle::sheet(colors.text, listScrollBarWidth, 2));
    view()->viewport()->update();
}

void OvDropDown::showPopup()
{
    // The list opens below the box, or above it where more of it fits there, inside the window; it shows as many
    // entries as fit, at most maxListEntries, and scrolls through the rest.
    const QWidget *frame = window();
    const QRect area(frame->mapToGlobal(QPoint(0, 0)), frame->size());
    const QRect box(mapToGlobal(QPoint(0, 0)), size());
    const int below = area.bottom() - windowMargin - box.bottom();
    const int above = box.top() - area.top() - windowMargin;
    const int room = qMax(below, above);
    const int row = qMax(1, view()->sizeHintForRow(0) > 0 ? view()->sizeHintForRow(0) : entryHeight);
    setMaxVisibleItems(qBound(1, (room - 4) / row, maxListEntries));
    QComboBox::showPopup();
    QWidget *list = view()->window();
    if (list == frame)
        return;
    QRect placed = list->geometry();
    placed.setHeight(qMin(placed.height(), room));
    if (placed.height() <= below || below >= above)
        placed.moveTop(box.bottom() + 1);
    else
        placed.moveBottom(box.top() - 1);
    placed.setWidth(qMin(placed.width(), area.width() - 2 * windowMargin));
    if (placed.right() > area.right() - windowMargin)
        placed.moveRight(area.right() - windowMargin);
    if (placed.left() < area.left() + windowMargin)
        placed.moveLeft(area.left() + windowMargin);
    list->setGeometry(placed);
    view()->scrollTo(view()->currentIndex(), QAbstractItemView::PositionAtCenter);
}

void OvDropDown::paintEvent(QPaintEvent *event)
{
    if (!closedText) {
        QComboBox::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText = currentIndex() >= 0 ? closedText(currentIndex()) : QString();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void OvDropDown::changeEvent(QEvent *event)
{
    QComboBox::changeEvent(event);
    // Moved under another theme scope.
    if (event->type() == QEvent::ParentChange)
        applyLook();
}
