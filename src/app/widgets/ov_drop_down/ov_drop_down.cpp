#include "widgets/ov_drop_down/ov_drop_down.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>

#include "widgets/ov_theme/ov_base_theme.h"
#include "widgets/ov_theme/ov_theme_utils.h"

namespace {

constexpr int entryHeight = 30;
constexpr int textInset = 12;
constexpr int markWidth = 3;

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
    const QString box = m_look == Look::Boxed
        ? QStringLiteral("QComboBox { border: 0.5px solid #DDDDDD; border-radius: 4px; padding: 0 8px;"
                         " background: transparent; color: %1; }"
                         "QComboBox::drop-down { border: none; width: 18px; }")
              .arg(text)
        : QStringLiteral("QComboBox { border: none; background: transparent; color: %1; }"
                         "QComboBox::drop-down { border: none; width: 24px; }"
                         "QComboBox::down-arrow { image: url(:/assets/icons/ic_arrow_drop_down.svg);"
                         " width: 24px; height: 24px; }")
              .arg(text);
    setStyleSheet(box
        + QStringLiteral("QAbstractItemView { background: %1; border: 0.5px solid %2; outline: 0; }")
              .arg(colors.ground.name(QColor::HexArgb), theme.borderCC.name(QColor::HexArgb)));
    view()->viewport()->update();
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
