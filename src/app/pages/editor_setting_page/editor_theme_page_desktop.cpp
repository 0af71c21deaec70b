/*
 * Provides the desktop theme panel with its two pages, the grid of built-in themes and the custom
 * colours and pictures. The chosen tab lives in one observable shared by all instances of the
 * panel; the tab bar and the visibility of the pages both follow it. Edits are sent to the theme
 * and setting utilities without waiting for the result, and the custom rows observe the stored
 * settings to show what is current. The grid chooses its number of columns from its width.
 */
#include "pages/editor_setting_page/editor_theme_page_desktop.h"

#include <QGridLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "core/setting/setting_editor_colors.h"
#include "core/setting/setting_utils.h"
#include "core/utils/color_utils.h"
#include "core/utils/task_utils.h"
#include "pages/editor_setting_page/editor_bg_inner_dialog.h"
#include "pages/editor_setting_page/editor_color_dialog.h"
#include "pages/editor_setting_page/editor_setting_labels.h"
#include "pages/editor_setting_page/editor_theme_circle.h"
#include "widgets/ov_container/ov_container.h"
#include "widgets/ov_flex/ov_flex.h"
#include "widgets/ov_item/ov_item.h"
#include "widgets/ov_item/ov_item_slider.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_svg/ov_svg.h"
#include "widgets/ov_text/ov_text.h"
#include "widgets/ov_view/ov_keep_alive_wrapper.h"
#include "widgets/ov_view/ov_obx.h"

namespace {

const QColor outline = QColor::fromRgba(0xFFECECEC);

// The tab chosen last, kept while the theme panel stays the shown panel: any change of the right-area type (the
// panel closed, another shown, the theme panel opened) starts again from the presets.
Observable<int> &sessionTab()
{
    // Created on the first call and kept for the rest of the process, since it has to outlive the
    // panels that use it. The reset below is connected once, together with it.
    static Observable<int> *tab = [] {
        auto *t = new Observable<int>(0);
        QObject::connect(
            &SettingUtils::editorRightAreaType().observable(), &ObservableBase::changed, t, [t] { t->set(0); });
        return t;
    }();
    return *tab;
}

// Puts two widgets at the ends of a row: the left one takes the spare width and so pushes the
// right one to the edge.
QWidget *rowOf(QWidget *left, QWidget *right)
{
    OvFlex::setFlex(left, 1);
    auto *row = new OvFlex({left, right}, {.padding = QMargins(10, 0, 10, 0)});
    row->setFixedHeight(40);
    return row;
}

// Converts a point of the widget to the coordinates of the navigator around it, or to those of its
// window where there is no navigator. mapTo accepts only an ancestor as its target.
QPoint inWindow(const QWidget *widget, QPointF local)
{
    const OvNavigator *nav = OvNavigator::of(widget);
    return nav ? widget->mapTo(nav, local.toPoint()) : widget->mapTo(widget->window(), local.toPoint());
}

// The grid of theme cells, as many columns as hold the widest cell with the gap between names, five at most.
class ThemeGrid final : public QWidget
{
    Q_DISABLE_COPY_MOVE(ThemeGrid)

public:
    explicit ThemeGrid(QList<QWidget *> cells)
        : m_layout(new QGridLayout(this))
        , m_cells(std::move(cells))
    {
        m_layout->setContentsMargins(5, 8, 5, 8);
        m_layout->setHorizontalSpacing(0);
        m_layout->setVerticalSpacing(0);
        // Measured once, at construction. The cells are taken to keep their width for the life of
        // the grid, so a later change of a name would not alter the number of columns.
        for (const QWidget *cell : std::as_const(m_cells))
            m_widest = std::max(m_widest, cell->sizeHint().width());
        // Starts with the full five columns, as the real width is known only at the first resize.
        place(EditorThemeListDesktop::perRow);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        const QMargins margins = m_layout->contentsMargins();
        const int room = width() - margins.left() - margins.right();
        // Each column needs the widest cell plus the gap. With a widest cell of 45 a column takes
        // 50: a grid 260 wide has 250 of room and holds five, one 240 wide has 230 and holds four.
        // The lower bound of 1 also keeps place() from dividing by zero in a very narrow grid.
        place(qBound(1, room / (m_widest + EditorThemeListDesktop::nameGap), EditorThemeListDesktop::perRow));
    }

private:
    void place(int columns)
    {
        // Most resizes leave the number of columns alone and need no new layout. m_columns starts
        // at 0, so the first call goes through.
        if (columns == m_columns)
            return;
        m_columns = columns;
        // Takes the cells out of their old positions before they are added again. The widgets
        // themselves live on as children of the grid.
        for (QWidget *cell : std::as_const(m_cells))
            m_layout->removeWidget(cell);
        for (int i = 0; i < m_cells.size(); ++i)
            m_layout->addWidget(m_cells.at(i), i / columns, i % columns);
        // Goes over all five columns, not just those in use, because a grid layout remembers the
        // stretch of a column that has become empty. Going from five columns to four, the last one
        // must drop to 0 or it would still claim a fifth of the width.
        for (int c = 0; c < EditorThemeListDesktop::perRow; ++c)
            m_layout->setColumnStretch(c, c < columns ? 1 : 0);
    }

    QGridLayout *m_layout;
    // In theme order, which place() relies on to work out each cell's row and column.
    QList<QWidget *> m_cells;
    int m_widest = 0;
    // The number of columns laid out at present, 0 before the first layout.
    int m_columns = 0;
};

} // namespace

EditorThemePageDesktop::EditorThemePageDesktop(QWidget *parent)
    : EditorBaseDialog(parent)
{
    // Outside the right area (a sheet, a gallery) there is no area to drag: start from the presets.
    if (SettingUtils::editorRightAreaType().getValue() != EditorRightAreaType::Theme)
        sessionTab().set(0);
}

QString EditorThemePageDesktop::getTitle() const
{
    return QStringLiteral("编辑器主题");
}

Observable<int> &EditorThemePageDesktop::tabIndex()
{
    return sessionTab();
}

// Out-of-range values are clamped to the two tabs: -1 selects 0 and 7 selects 1. Storing the value
// is enough, as the bar and the pages follow the observable.
void EditorThemePageDesktop::selectTab(int index)
{
    sessionTab().set(qBound(0, index, 1));
}

// Builds the bar and both pages in one column. A tap on a tab calls selectTab(), which changes the
// observable; that rebuilds the bar with its new marking and runs showChosen, while the pages
// themselves are not built again.
QWidget *EditorThemePageDesktop::buildWidgets()
{
    // Both pages stay alive while the other is hidden; only the tab bar switches them. The hidden page takes no
    // room, so the short page of the theme's own colours does not scroll on as far as the presets reach.
    const QList<QWidget *> pages{
        new OvKeepAliveWrapper(new EditorThemeListDesktop), new OvKeepAliveWrapper(new EditorThemeDiyDesktop)};
    const auto showChosen = [pages] {
        for (int i = 0; i < pages.size(); ++i)
            pages.at(i)->setVisible(i == sessionTab().value());
    };
    // Tied to the first page, so the connection ends with the pages of this build and not with the
    // observable, which lives on.
    connect(&sessionTab(), &ObservableBase::changed, pages.constFirst(), showChosen);

    auto *bar = new OvObx([this](OvObx &obx) -> QWidget * {
        const OvBaseTheme theme = obx.colors();
        const int chosen = obx.watch(sessionTab());
        QList<QWidget *> tabs;
        const QStringList labels{QStringLiteral(" 预设 "), QStringLiteral("自定义")};
        for (int i = 0; i < labels.size(); ++i) {
            auto *text = new OvText(labels.at(i), {.fontSize = 12, .color = i == chosen ? theme.text33 : theme.text66});
            auto *indicator = new QWidget;
            indicator->setFixedHeight(2);
            // Each tab has the 2 px strip, transparent where it is not chosen, so the labels do
            // not shift when the choice changes.
            indicator->setStyleSheet(QStringLiteral("background: %1;")
                                         .arg(i == chosen ? theme.theme.name() : QStringLiteral("transparent")));
            auto *tab = new OvContainer({.child = new OvFlex({text, indicator},
                                             {.direction = OvFlexDirection::Column,
                                                 .mainAxis = OvMainAxis::End,
                                                 .crossAxis = OvCrossAxis::Stretch}),
                .height = 26,
                .padding = QMargins(8, 0, 8, 0),
                .onTap = [this, i] { selectTab(i); }});
            tab->setObjectName(QStringLiteral("tab%1").arg(i));
            tabs.append(tab);
        }
        return new OvFlex(tabs, {.mainAxisMax = false, .padding = QMargins(7, 0, 0, 0)});
    });
    bar->setFixedHeight(26);

    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Left alignment keeps the bar at its own width, so that its tabs are not spread over the
    // column.
    layout->addWidget(bar, 0, Qt::AlignLeft);
    for (QWidget *page : pages)
        layout->addWidget(page);
    // Once in the column: a page without a parent would show as a window of its own.
    showChosen();
    layout->addStretch(1);
    return column;
}

EditorThemeListDesktop::EditorThemeListDesktop(QWidget *parent)
    : OvStatelessView(parent)
{ }

// Makes a cell with the name under the circle. The circle gets no label of its own here, unlike in
// the phone sheet.
QWidget *EditorThemeListDesktop::buildItem(const EditorTheme &theme)
{
    const OvBaseTheme colours = colors();
    auto *circle = new EditorThemeCircle(
        theme.getThumb(), {.size = QSize(34, 32), .outline = outline, .opacity = colours.imageOpacity});
    auto *name = new OvText(theme.name, {.fontSize = 9.5, .color = colours.text66, .maxLines = 1});
    auto *cell = new OvContainer({.child
        = new OvFlex({circle, name},
            {.direction = OvFlexDirection::Column, .mainAxis = OvMainAxis::Center, .crossAxis = OvCrossAxis::Center}),
        .height = cellHeight,
        .onTap = [theme] { TaskUtils::fireAndForget(EditorThemeUtils::setTheme(theme), QStringLiteral("theme")); }});
    cell->setObjectName(theme.name);
    return cell;
}

QWidget *EditorThemeListDesktop::buildList(const QList<EditorTheme> &themes)
{
    QList<QWidget *> cells;
    for (const EditorTheme &theme : themes)
        cells.append(buildItem(theme));
    // The grid takes over the cells as its children when it first lays them out.
    return new ThemeGrid(std::move(cells));
}

QWidget *EditorThemeListDesktop::onBuild()
{
    return buildList(EditorThemeUtils::editorThemes());
}

EditorThemeDiyDesktop::EditorThemeDiyDesktop(QWidget *parent)
    : OvStatelessView(parent)
{ }

// One list, built on the first call and shared by reference afterwards.
const QList<QColor> &EditorThemeDiyDesktop::backgroundPresets()
{
    static const QList<QColor> presets{QColor::fromRgba(0xFFF5F6F9), QColor::fromRgba(0xFFDBF6FB),
        QColor::fromRgba(0xFFDEF3EE), QColor::fromRgba(0xFFD8EFDB), QColor::fromRgba(0xFFEBEDFE),
        QColor::fromRgba(0xFFFFF4E2)};
    return presets;
}

QWidget *EditorThemeDiyDesktop::buildColorItem(
    const QColor &color, const QString &label, std::function<void(QPoint)> onTapUp)
{
    auto *text = new OvText(label, {.fontSize = 12, .color = colors().text66});
    auto *swatch = new OvContainer(
        {.width = 28, .height = 20, .color = color, .borderRadius = 2, .borderColor = outline, .borderWidth = 0.8});
    // The row may be rebuilt between press and release. The pointer is then null, and the handler
    // is skipped instead of mapping from a deleted widget.
    QPointer<OvContainer> ref = swatch;
    swatch->setObjectName(label);
    auto *tap = new OvContainer({.child = swatch, .onTapUp = [ref, onTapUp = std::move(onTapUp)](QPointF at) {
                                     if (ref && onTapUp)
                                         onTapUp(inWindow(ref, at));
                                 }});
    return rowOf(text, tap);
}

QWidget *EditorThemeDiyDesktop::buildArrowItem(const QString &label, std::function<void()> action)
{
    auto *text = new OvText(label, {.fontSize = 12, .color = colors().text66});
    const QColor grey = QColor::fromRgba(0xFF808080);
    // The blanks belong to the tappable group and so widen the target beyond the 10 px arrow.
    auto *blanks = new OvText(QStringLiteral("　　"), {.fontSize = 11, .color = grey});
    auto *arrow = new OvSvg(QStringLiteral("assets/icons/ic_common_arrow_right.png"), grey, 10, 10);
    auto *group
        = new OvContainer({.child = new OvFlex({blanks, arrow}, {.mainAxisMax = false}), .onTap = std::move(action)});
    group->setObjectName(label);
    return rowOf(text, group);
}

void EditorThemeDiyDesktop::pickBackgroundColor(QPoint position, const QString &value)
{
    showBackgroundPicker(this, value, position);
}

void EditorThemeDiyDesktop::showBackgroundPicker(
    const QWidget *context, const QString &value, std::optional<QPoint> position)
{
    // No value where the background is not a plain colour, for example a picture; the popup then
    // opens without a starting colour.
    const std::optional<quint32> argb = EditorBgValue::colorOf(value);
    auto *dialog = new EditorColorDialog(
        argb ? std::optional<QColor>(ColorUtils::fromArgb(*argb)) : std::nullopt,
        [](QColor c) {
            // Runs for each colour the popup reports, and depends on nothing from the widget that
            // opened it.
            TaskUtils::fireAndForget(EditorThemeUtils::setEditorBg(QString::number(IntColorComponents::getValue(c))),
                QStringLiteral("background colour"));
        },
        backgroundPresets());
    dialog->show(context, position);
}

QWidget *EditorThemeDiyDesktop::onBuild()
{
    auto *textColour = new OvObx([this](OvObx &obx) -> QWidget * {
        // The result is not used; the call ties the row to the colours, so that it is rebuilt when
        // they change.
        obx.colors();
        // editorFontColor() below reads the settings without obx, so the light and the dark value
        // are both watched by hand. Otherwise the swatch would go stale after a pick.
        obx.watch(SettingUtils::editorFontColor().observable());
        obx.watch(SettingUtils::editorFontColorDark().observable());
        return buildColorItem(EditorThemeUtils::editorFontColor(), QStringLiteral("文字颜色"), [this](QPoint at) {
            // The starting colour is read again at the tap, so the popup begins with what is
            // stored then.
            auto *dialog = new EditorColorDialog(EditorThemeUtils::editorFontColor(), [](QColor c) {
                TaskUtils::fireAndForget(EditorThemeUtils::setEditorFontColor(IntColorComponents::getValue(c)),
                    QStringLiteral("text colour"));
            });
            dialog->show(this, at);
        });
    });
    auto *background = new OvObx([this](OvObx &obx) -> QWidget * {
        obx.colors();
        // getEditorBg() likewise gives a single value without going through obx, so all four
        // settings for portrait and landscape, light and dark, are watched.
        for (StringSetting *s : {&SettingUtils::editorPortraitBg(), &SettingUtils::editorLandscapeBg(),
                 &SettingUtils::editorPortraitBgDark(), &SettingUtils::editorLandscapeBgDark()})
            obx.watch(s->observable());
        const QString value = EditorThemeUtils::getEditorBg();
        const std::optional<quint32> argb = EditorBgValue::colorOf(value);
        // With a picture as background the swatch is transparent and shows only its border.
        const QColor swatch = argb ? ColorUtils::fromArgb(*argb) : QColor(Qt::transparent);
        return buildColorItem(swatch, QStringLiteral("纯色背景"),
            [this](QPoint at) { pickBackgroundColor(at, EditorThemeUtils::getEditorBg()); });
    });
    auto *opacity = new OvObx([](OvObx &obx) -> QWidget * {
        const bool dark = obx.colors().isDark;
        // The mode is fixed for this build: the start value, the handler and the followed setting
        // must all use the same one, or a drag would change the opacity of the other mode.
        IntSetting &bar = SettingEditorBarColor::setting(dark);
        auto *slider = new OvItemSlider(SettingEditorBarColor::getAlpha(dark), std::nullopt, 0, 1, 20,
            [dark](double v) {
                TaskUtils::fireAndForget(SettingEditorBarColor::setAlpha(v, dark), QStringLiteral("bar opacity"));
            },
            {.onFormatValue = &EditorSettingLabels::barOpacityLabel});
        slider->setObjectName(QStringLiteral("barOpacity"));
        // The setting is followed by the slider and not watched through obx. Each step of a drag
        // stores a value, and a watch would rebuild the row and replace the slider while it is
        // being dragged.
        slider->follow(bar.observable(), [dark] { return OvNumber(SettingEditorBarColor::getAlpha(dark)); });
        return new OvItem(QStringLiteral("边栏透明"), {.child = slider});
    });

    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 5, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(textColour);
    layout->addWidget(background);
    layout->addWidget(buildArrowItem(QStringLiteral("内置图片"), [] { EditorBgInnerDialog::showSheet(); }));
    layout->addWidget(buildArrowItem(QStringLiteral("图片背景"), [this] {
        // Read at the tap, so the picking gets the window's size of that moment and not the size
        // at build time.
        const QSize size = window() ? window()->size() : QSize();
        TaskUtils::fireAndForget(EditorThemeUtils::pickEditorImageBg(size), QStringLiteral("picked background"));
    }));
    layout->addWidget(opacity);
    layout->addStretch(1);
    return column;
}
