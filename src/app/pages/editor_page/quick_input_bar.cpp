/*
 * Builds the bar of quick symbols and phrases and fits it to the keyboard. The setting and the
 * keyboard's height decide whether it is visible, while the keyboard's state changes its height,
 * margins and painted shape in place. onBuild() puts two sideways-scrolling rows in a stack beside
 * a switch and a settings button. The switch just flips isShowQuickWords in the book logic, and
 * the stack follows that observable. A tapped entry passes its text to BookLogic::insertSymbol().
 * The logic is held through QPointer, so callbacks check it before use.
 */
#include "pages/editor_page/quick_input_bar.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QStackedWidget>
#include <QWheelEvent>

#include "core/logic/logic_utils.h"
#include "core/services/keyboard_utils.h"
#include "core/setting/quick_words_setting.h"
#include "core/setting/setting_utils.h"
#include "core/ui/ui_bridge.h"
#include "pages/book_page/book_logic.h"
#include "pages/book_page/quick_input_bar_utils.h"
#include "pages/editor_setting_page/quick_input_bar_page.h"
#include "widgets/ov_container/ov_container.h"
#include "widgets/ov_svg/ov_svg.h"
#include "widgets/ov_text/ov_text.h"
#include "widgets/ov_view/ov_obx.h"

namespace {

const QString switchIcon = QStringLiteral("assets/icons/ic_quick_input_bar_switch.png");
const QString settingIcon = QStringLiteral("assets/icons/ic_quick_input_bar_setting.png");
const QString emptyHint = QStringLiteral("请点击右侧‘设置按钮’管理短语");

// Scales the colour's own alpha instead of replacing it: alpha 0.5 with factor 0.8 gives 0.4.
QColor withAlpha(QColor colour, qreal factor)
{
    colour.setAlphaF(colour.alphaF() * factor);
    return colour;
}

// A row that scrolls sideways: by touch, and by the wheel in either direction. It never takes the focus, so
// tapping an entry leaves the focus where the writer was typing.
class SideScroll final : public QScrollArea
{
public:
    explicit SideScroll(QWidget *content)
    {
        setFocusPolicy(Qt::NoFocus);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setWidgetResizable(true);
        setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
        viewport()->setAutoFillBackground(false);
        setWidget(content);
        // Has to come after setWidget(), which turns autoFillBackground on for the widget it
        // takes; set earlier, it would be undone and the row would hide the bar's painted
        // background.
        content->setAutoFillBackground(false);
        QScroller::grabGesture(viewport(), QScroller::TouchGesture);
    }

protected:
    void wheelEvent(QWheelEvent *event) override
    {
        const QPoint delta = event->angleDelta();
        QScrollBar *bar = horizontalScrollBar();
        // A sideways delta takes precedence over a vertical one. A delta of -120 adds 120 to the
        // value and moves towards the end of the row; setValue() clamps at both ends.
        bar->setValue(bar->value() - (delta.x() != 0 ? delta.x() : delta.y()));
        // Accepted even when the row is already at its end, so the wheel does not go on to scroll
        // a view around the bar.
        event->accept();
    }
};

QWidget *entriesRow(const QList<QWidget *> &entries)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(0);
    for (QWidget *entry : entries) {
        // Entries keep their width; the row scrolls instead.
        entry->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        layout->addWidget(entry);
    }
    // Takes up the spare width, so a few entries stay together at the left instead of spreading
    // over the bar.
    layout->addStretch(1);
    return row;
}

} // namespace

QuickInputBar::QuickInputBar(QWidget *parent)
    : OvStatelessView(parent)
    , m_bookLogic(LogicUtils::find<BookLogic>())
{
    setObjectName(QStringLiteral("quickInputBar"));
    setFocusPolicy(Qt::NoFocus);
    // Height and state are followed separately: the height can show or hide the bar, while the
    // state only switches between the docked and the floating layout.
    connect(&SettingUtils::isShowQuickInputBar().observable(), &ObservableBase::changed, this,
        &QuickInputBar::updateVisibility);
    connect(&KeyboardUtils::height(), &ObservableBase::changed, this, &QuickInputBar::updateVisibility);
    connect(&KeyboardUtils::state(), &ObservableBase::changed, this, &QuickInputBar::applyKeyboardState);
    updateVisibility();
}

bool QuickInputBar::shouldShow()
{
    // The limit itself counts: a keyboard 44 high shows the bar, one 43 high does not.
    return SettingUtils::isShowQuickInputBar().getValue() && KeyboardUtils::height().value() >= minKeyboardHeight;
}

void QuickInputBar::updateVisibility()
{
    // Hidden, the bar takes no room in the column around it.
    setVisible(shouldShow());
}

bool QuickInputBar::isFloating() const
{
    return KeyboardUtils::state().value() == KeyboardState::showIpadExternalKeyboard;
}

void QuickInputBar::applyKeyboardState()
{
    // In place, without a rebuild, so the rows keep their scroll positions whenever the keyboard comes back.
    const bool floating = isFloating();
    // Floating makes the bar 44 + 22 = 66 high, and the bottom margin of 22 leaves the rows their
    // usual 44. m_strip is null until the first build, in which case only the height is set.
    setFixedHeight(barHeight + (floating ? floatingBottom : 0));
    if (m_strip)
        m_strip->setContentsMargins(
            floating ? floatingSide : 0, 0, floating ? floatingSide : 0, floating ? floatingBottom : 0);
    update();
}

QWidget *QuickInputBar::onBuild()
{
    colors();
    auto *strip = new QWidget;
    auto *row = new QHBoxLayout(strip);
    row->setSpacing(0);
    // Stored before the call below, so that applyKeyboardState() can set the new layout's margins;
    // without that call they would wait for the next change of the keyboard state.
    m_strip = row;
    applyKeyboardState();

    m_rows = new QStackedWidget;
    m_rows->setObjectName(QStringLiteral("quickInputRows"));
    m_rows->setFocusPolicy(Qt::NoFocus);
    m_rows->addWidget(buildSymbolRow());
    m_rows->addWidget(buildPhraseRow());
    row->addWidget(m_rows, 1);

    auto *divider = new OvContainer({.width = 1, .height = 22, .color = QColor::fromRgba(0x33AAAAAA)});
    row->addWidget(divider, 0, Qt::AlignVCenter);
    // The callbacks capture this guarded pointer rather than the bar, so they do nothing once the
    // logic has been deleted.
    const QPointer<BookLogic> logic = m_bookLogic;
    QWidget *toggle = buildIconButton(switchIcon, [logic] {
        if (logic)
            logic->isShowQuickWords().set(!logic->isShowQuickWords().value());
    });
    toggle->setObjectName(QStringLiteral("quickInputSwitch"));
    row->addWidget(toggle, 0, Qt::AlignVCenter);
    QWidget *setting = buildIconButton(settingIcon, [] { QuickInputBarPage::start(); });
    setting->setObjectName(QStringLiteral("quickInputSetting"));
    row->addWidget(setting, 0, Qt::AlignVCenter);
    row->addSpacing(4);

    // The shown row follows the switch without a rebuild, so both rows keep their scroll positions.
    if (m_bookLogic) {
        const QPointer<QStackedWidget> rows = m_rows;
        const auto follow = [rows, logic] {
            if (rows && logic)
                rows->setCurrentIndex(logic->isShowQuickWords().value() ? 1 : 0);
        };
        // The stack is the connection's context, so the connection ends with the stack it serves,
        // and a later build connects its own.
        connect(&m_bookLogic->isShowQuickWords(), &ObservableBase::changed, m_rows, follow);
        // The signal reports changes alone, so this first call picks the row for the value already
        // stored.
        follow();
    }
    return strip;
}

QWidget *QuickInputBar::buildSymbolRow()
{
    QList<QWidget *> entries;
    for (const QString &symbol : QuickInputBarUtils::symbols())
        entries << buildItem(symbol, false);
    auto *scroll = new SideScroll(entriesRow(entries));
    scroll->setObjectName(QStringLiteral("quickInputSymbols"));
    return scroll;
}

QWidget *QuickInputBar::buildPhraseRow()
{
    const QPointer<QuickInputBar> self(this);
    const QPointer<BookLogic> logic = m_bookLogic;
    // The observer sits inside the scroll area, so a changed phrase list replaces the content
    // while the scroll area stays.
    auto *phrases = new OvObx([self, logic](OvObx &obx) -> QWidget * {
        if (!self || !logic)
            return nullptr;
        // Watching the list is what brings the builder back when phrases change, including the
        // step between the hint and the entries.
        const QStringList &words = obx.watch(logic->quickWords().value());
        if (words.isEmpty()) {
            auto *hint = new OvText(emptyHint,
                {.fontSize = 14,
                    .color = withAlpha(obx.colors().toolText, 0.8),
                    .margin = QMargins(12, 0, 12, 0),
                    .alignment = Qt::AlignVCenter | Qt::AlignLeft});
            hint->setObjectName(QStringLiteral("quickInputEmptyHint"));
            return entriesRow({hint});
        }
        QList<QWidget *> entries;
        for (const QString &word : words)
            entries << self->buildItem(word, true);
        return entriesRow(entries);
    });
    auto *scroll = new SideScroll(phrases);
    scroll->setObjectName(QStringLiteral("quickInputPhrases"));
    return scroll;
}

QWidget *QuickInputBar::buildItem(const QString &text, bool isWord)
{
    // Colours are read once here, so an entry keeps them until its row is built again.
    const OvBaseTheme c = colors();
    const QPointer<BookLogic> logic = m_bookLogic;
    auto *item = new OvText(text,
        {.fontSize = isWord ? 14.5 : 15,
            .color = c.toolText,
            .fontWeight = isWord ? 400 : 700,
            .maxLines = 1,
            .letterSpacing = -0.5,
            .boxHeight = barHeight,
            .pressBackgroundColor = QColor::fromRgba(0xFFC9C9C9),
            .padding = isWord ? QMargins(9, 0, 9, 0) : QMargins(13, 0, 13, 0),
            .alignment = Qt::AlignCenter,
            .onTap = [logic, text] {
                // The text is captured by value and outlives the list it came from. Without an
                // open book there is nowhere to insert it, so the tap shows a message instead.
                if (logic)
                    logic->insertSymbol(text);
                else
                    UiBridge::toast(BookLogic::noOpenArticle);
            }});
    item->setObjectName(QStringLiteral("quickInputItem"));
    item->setFocusPolicy(Qt::NoFocus);
    return item;
}

QWidget *QuickInputBar::buildIconButton(const QString &assetPath, std::function<void()> onTap)
{
    // The 34 x 40 container takes the tap, giving a larger target than the 20 x 20 icon drawn in
    // it.
    auto *button = new OvContainer({.child = new OvSvg(assetPath, withAlpha(colors().toolText, 0.95), 20, 20),
        .width = 34,
        .height = 40,
        .alignment = Qt::AlignCenter,
        .onTap = std::move(onTap)});
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

void QuickInputBar::paintEvent(QPaintEvent *)
{
    const OvBaseTheme c = colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (isFloating()) {
        // For a bar 1000 x 66 this gives x from 155.5 to 844.5 and y from 0.5 to 43.5. The insets
        // match the margins set in applyKeyboardState(), so the frame encloses the rows; the extra
        // half puts the outline, 1 wide, on pixel centres.
        const QRectF strip
            = QRectF(rect()).adjusted(floatingSide + 0.5, 0.5, -floatingSide - 0.5, -floatingBottom - 0.5);
        p.setPen(QPen(c.overlay22, 1));
        p.setBrush(c.barTranslucent);
        p.drawRoundedRect(strip, floatingRadius, floatingRadius);
        return;
    }
    p.fillRect(rect(), c.barTranslucent);
    // Docked, the bar gets a thin line along its top edge only, drawn over the fill.
    p.fillRect(QRectF(0, 0, width(), 0.5), c.overlay22);
}
