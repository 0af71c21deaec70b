/*
 * Builds a panel whose controls write straight to the reader settings or call the reader logic.
 * The outer column is built once per onBuild(), while two observer widgets inside it rebuild on
 * their own: the settings block when isShowSetting changes, and the button row when the dark mode
 * changes. Setting writes are started and not awaited. The two sliders also ask the logic to
 * reopen the article when a change ends; the style tabs and the night button only store their
 * value.
 */
#include "pages/reader_page/reader_function_view.h"

#include <cmath>

#include <QVBoxLayout>

#include "core/enums/enum_texts.h"
#include "core/services/bar_utils.h"
#include "core/setting/setting_utils.h"
#include "core/utils/task_utils.h"
#include "pages/reader_page/reader_logic.h"
#include "widgets/ov_container/ov_container.h"
#include "widgets/ov_item/ov_item.h"
#include "widgets/ov_item/ov_item_slider.h"
#include "widgets/ov_item/ov_item_tabs.h"
#include "widgets/ov_svg/ov_svg.h"
#include "widgets/ov_text/ov_text.h"
#include "widgets/ov_view/ov_obx.h"

namespace {

QString fontSizeLabel(double value)
{
    // One decimal is kept even for whole sizes: 17 reads "17.0" and 17.5 reads "17.5".
    return QString::number(value, 'f', 1);
}

QString wholeLabel(double value)
{
    // Cuts the fraction off instead of rounding, so 18.9 reads "18", the same number the line
    // spacing slider stores.
    return QString::number(qint64(std::trunc(value)));
}

} // namespace

ReaderFunctionView::ReaderFunctionView(ReaderLogic *logic, QWidget *parent)
    : OvStatelessView(parent)
    , m_logic(logic)
{
    setObjectName(QStringLiteral("readerFunctionView"));
}

QWidget *ReaderFunctionView::onBuild()
{
    if (!m_logic)
        return nullptr;
    // The callbacks below hold this guarded copy rather than a raw pointer, so a press after the
    // logic is gone does nothing.
    QPointer<ReaderLogic> logic = m_logic;
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildTopBar());
    auto *middle = new OvContainer({.onTap = [logic] {
        if (logic)
            logic->closeFunctionView();
    }});
    middle->setObjectName(QStringLiteral("readerFunctionMiddle"));
    // Only the middle has a stretch factor. It takes all the spare height, which keeps the top bar
    // and the bottom block at the edges when the settings appear or vanish.
    column->addWidget(middle, 1);

    auto *bottomBlock = new QWidget;
    auto *bottomColumn = new QVBoxLayout(bottomBlock);
    // The space for the navigation bar is a margin inside the coloured container, so the card
    // colour also fills the strip beneath the buttons.
    bottomColumn->setContentsMargins(0, 0, 0, int(std::lround(BarUtils::getNavBarHeightSmall())));
    bottomColumn->setSpacing(0);
    // The logic is tested before the flag is watched, since the flag belongs to it. A null result
    // leaves this place empty, and the settings are built anew each time the flag turns on.
    bottomColumn->addWidget(new OvObx([this, logic](OvObx &obx) -> QWidget * {
        if (!logic || !obx.watch(logic->isShowSetting()))
            return nullptr;
        return buildSettings();
    }));
    bottomColumn->addWidget(buildButtons());
    auto *bottom = new OvContainer({.child = bottomBlock, .color = colors().cardFF});
    bottom->setObjectName(QStringLiteral("readerFunctionBottom"));
    column->addWidget(bottom);
    return content;
}

QWidget *ReaderFunctionView::buildTopBar()
{
    auto *top = new QWidget;
    auto *column = new QVBoxLayout(top);
    column->setContentsMargins(0, topStripHeight, 0, 0);
    column->setSpacing(0);
    auto *bar = new QWidget;
    bar->setFixedHeight(barHeight);
    auto *row = new QHBoxLayout(bar);
    // The vertical margins leave 46 - 3 - 3 = 40 for the back button, whose own padding leaves 40
    // - 8 - 8 = 24 for the icon.
    row->setContentsMargins(6, 3, 0, 3);
    auto *back = new OvContainer({
        .child = new OvSvg(QStringLiteral("assets/icons/ic_common_back.png"), colors().text33, 24, 24),
        .width = 40,
        .height = 40,
        .padding = QMargins(8, 8, 8, 8),
        .onTap = [this] { Q_EMIT closeRequested(); },
    });
    back->setObjectName(QStringLiteral("readerFunctionBack"));
    row->addWidget(back);
    row->addStretch(1);
    column->addWidget(bar);
    return new OvContainer({.child = top, .color = colors().cardFF});
}

OvItemSlider *ReaderFunctionView::cutSlider(OvNumber value, double reset, double minimum, double maximum, int divisions,
    QString (*format)(double), std::function<void(double)> store)
{
    // Storing goes through the caller's function, while the reopening waits for the end of the
    // change, so the article is not laid out again for every step of a drag. The final value is
    // ignored here because it reaches the logic through the setting.
    QPointer<ReaderLogic> logic = m_logic;
    // Made inside this view, so that it takes the reading mode's dark colours.
    return new OvItemSlider(value, reset, minimum, maximum, divisions, std::move(store),
        {.onFormatValue = format,
            .onChangedEnd =
                [logic](double) {
                    if (logic)
                        logic->reOpenArticle();
                }},
        this);
}

QWidget *ReaderFunctionView::buildSettings()
{
    QPointer<ReaderLogic> logic = m_logic;
    auto *block = new QWidget;
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(16, 8, 16, 0);
    column->setSpacing(0);

    DoubleSetting &size = SettingUtils::readerFontSize();
    // Clamps only what is shown: a stored 42 appears as 30, but the setting keeps 42 until the
    // slider is moved. The 40 divisions over 10 to 30 make steps of 0.5, hence the label with one
    // decimal.
    const auto shownSize = [&size] { return OvNumber(qBound(10.0, size.getValue(), 30.0)); };
    // Capturing the local reference binds the callbacks to the setting itself, so they stay usable
    // after this function returns, for as long as the setting lives.
    OvItemSlider *sizeSlider = cutSlider(shownSize(), 17, 10, 30, 40, &fontSizeLabel,
        [&size](double v) { TaskUtils::fireAndForget(size.setValue(v), QStringLiteral("reader font size")); });
    sizeSlider->setObjectName(size.key());
    // The same clamping function serves the first value and the later ones, so a change made
    // elsewhere cannot push the slider out of its range.
    sizeSlider->follow(size.observable(), shownSize);
    column->addWidget(new OvItem(QStringLiteral("字号"), {.child = sizeSlider}));

    IntSetting &spacing = SettingUtils::readerRowSpacing();
    // The clamp runs on the 64-bit value before it is narrowed to int, so a huge stored number
    // becomes 30 instead of wrapping around.
    const auto shownSpacing = [&spacing] { return OvNumber(int(qBound(qint64(5), spacing.getValue(), qint64(30)))); };
    // The 25 divisions over 5 to 30 are steps of 1, but the slider works in doubles. Truncating as
    // wholeLabel() does keeps the stored number equal to the label: 17.9 is shown and stored as
    // 17.
    OvItemSlider *spacingSlider = cutSlider(shownSpacing(), 18, 5, 30, 25, &wholeLabel, [&spacing](double v) {
        TaskUtils::fireAndForget(spacing.setValue(qint64(std::trunc(v))), QStringLiteral("reader line spacing"));
    });
    spacingSlider->setObjectName(spacing.key());
    spacingSlider->follow(spacing.observable(), shownSpacing);
    column->addWidget(new OvItem(QStringLiteral("行距"), {.child = spacingSlider}));

    Setting<ReaderStyle> &style = SettingUtils::readerStyle();
    // The tabs keep no selection of their own: the chosen one is whichever equals the stored
    // style. That is why they must depend on the setting's observable below.
    auto *tabs = OvItemTabs::of<ReaderStyle>(
        EnumUtils::members<ReaderStyle>(), [](const ReaderStyle &s) { return EnumUtils::label(s); },
        [&style](const ReaderStyle &s) { return style.getValue() == s; },
        [&style](
            const ReaderStyle &s) { TaskUtils::fireAndForget(style.setValue(s), QStringLiteral("reader style")); });
    tabs->setObjectName(style.key());
    tabs->dependOn(style.observable());
    column->addWidget(new OvItem(QStringLiteral("样式"), {.child = tabs}));
    return block;
}

QWidget *ReaderFunctionView::buildButtons()
{
    QPointer<ReaderLogic> logic = m_logic;
    return new OvObx([logic](OvObx &obx) -> QWidget * {
        // Watching the setting here makes the whole row rebuild when the mode changes, which is
        // how the night button gets its new caption and icon.
        const bool night = obx.watch(SettingUtils::isReaderDarkMode().observable());
        auto *row = new QWidget;
        row->setFixedHeight(buttonRowHeight);
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        // This helper is called only while the row is being built, so it can hold the bare layout
        // pointer. The tap callbacks outlive the build and capture the guarded logic instead.
        const auto button
            = [layout](const QString &name, const QString &caption, const QString &icon, std::function<void()> onTap) {
                  auto *cell = new QWidget;
                  auto *column = new QVBoxLayout(cell);
                  column->setContentsMargins(0, 0, 0, 0);
                  column->setSpacing(6);
                  column->addStretch(1);
                  auto *image = new OvSvg(icon, QColor(Qt::white), 24, 24);
                  // Icon and caption let the mouse through, so a press on either reaches the
                  // container that carries onTap.
                  image->setAttribute(Qt::WA_TransparentForMouseEvents);
                  column->addWidget(image, 0, Qt::AlignHCenter);
                  OvTextOptions options;
                  options.noScale = true;
                  options.fontSize = 13;
                  options.color = QColor(Qt::white);
                  auto *text = new OvText(caption, options);
                  text->setAttribute(Qt::WA_TransparentForMouseEvents);
                  column->addWidget(text, 0, Qt::AlignHCenter);
                  column->addStretch(1);
                  auto *box = new OvContainer({.child = cell, .onTap = std::move(onTap)});
                  box->setObjectName(name);
                  // Equal stretch factors give the three buttons the same width, and the stretches
                  // above and below the icon and caption centre them vertically.
                  layout->addWidget(box, 1);
              };
        button(QStringLiteral("readerCatalogButton"), QStringLiteral("目录"),
            QStringLiteral("assets/icons/ic_common_catalog.png"), [logic] {
                if (logic)
                    logic->openReaderCatalogDialog();
            });
        // Caption and icon name the mode now in force, not the one a press switches to.
        button(QStringLiteral("readerNightButton"), night ? QStringLiteral("夜间") : QStringLiteral("日间"),
            night ? QStringLiteral("assets/icons/ic_common_moon.png")
                  : QStringLiteral("assets/icons/ic_common_sun.png"),
            [] {
                // The value is read at the moment of the press, not taken from the night flag of
                // the last build, so the toggle starts from the current setting.
                BoolSetting &mode = SettingUtils::isReaderDarkMode();
                TaskUtils::fireAndForget(mode.setValue(!mode.getValue()), QStringLiteral("reader night mode"));
            });
        button(QStringLiteral("readerSettingButton"), QStringLiteral("设置"),
            QStringLiteral("assets/icons/ic_common_font.png"), [logic] {
                // Flipping the flag is all that is needed: the observer in onBuild() adds or
                // removes the settings block.
                if (logic)
                    logic->isShowSetting().set(!logic->isShowSetting().value());
            });
        return row;
    });
}
