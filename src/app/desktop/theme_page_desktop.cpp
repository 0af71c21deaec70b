/*
 * Builds the appearance dialog from a row of mode check boxes and a grid of preset swatches. A
 * click goes out as a store call that nobody waits for, and the display comes back from the stored
 * value: syncBoxes() sets the boxes from SettingUtils::themeMode() after a build, after a click
 * and when the setting reports a change. m_boxes joins these steps, so onBuild() empties it before
 * buildModeRow() fills it again. The preset cells show no selection and only pass on their name.
 */
#include "desktop/theme_page_desktop.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "core/setting/setting_utils.h"
#include "core/utils/task_utils.h"
#include "widgets/ov_container/ov_container.h"
#include "widgets/ov_dialog/dialog_utils.h"
#include "widgets/ov_dialog/ov_dialog.h"
#include "widgets/ov_dialog/ov_dialog_title_bar_desktop.h"
#include "widgets/ov_text/ov_text.h"
#include "widgets/ov_theme/ov_font_utils.h"
#include "widgets/ov_theme/ov_theme_utils.h"

namespace {

// The order here is the order on screen. The list is static, so the references that buildModeRow()
// takes into it stay valid.
const QList<QPair<ThemeMode, QString>> &modeChoices()
{
    static const QList<QPair<ThemeMode, QString>> s_choices = {
        {ThemeMode::System, QStringLiteral("跟随系统")},
        {ThemeMode::Light, QStringLiteral("浅色")},
        {ThemeMode::Dark, QStringLiteral("深色")},
    };
    return s_choices;
}

OvText *label(const QString &text, qreal size, const QColor &color, QMargins padding = {})
{
    OvTextOptions options;
    options.fontSize = size;
    options.color = color;
    options.padding = padding;
    return new OvText(text, options);
}

// The swatch of a preset: its bar colour in a rounded box.
class Swatch final : public QWidget
{
public:
    explicit Swatch(QColor color)
        : m_color(color)
    {
        setFixedSize(60, 40);
        // The mouse passes through to the cell's container, which has the tap handler.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 6, 6);
        painter.fillPath(path, m_color);
    }

private:
    QColor m_color;
};

} // namespace

ThemePageDesktop::ThemePageDesktop(QWidget *parent)
    : OvStatelessView(parent)
{
    setObjectName(QStringLiteral("themePageDesktop"));
}

QCoro::Task<> ThemePageDesktop::show()
{
    co_await DialogUtils::showCenterDialog(new ThemePageDesktop);
}

QWidget *ThemePageDesktop::onBuild()
{
    colors();
    // The list holds plain pointers to the boxes of the previous build. They must be out before
    // new ones are appended, or syncBoxes() would go on using widgets that this build replaces.
    m_boxes.clear();
    auto *body = new QWidget;
    // Its height follows its width; the wrapped texts' own minimum would make the dialog scroll for nothing.
    body->setMinimumSize(1, 1);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 30, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildModeRow());
    layout->addSpacing(10);
    layout->addWidget(buildPresetRow());

    OvDialogOptions options;
    options.header = new OvDialogTitleBarDesktop(QStringLiteral("外观"));
    options.width = dialogWidth;
    // The rows bring their own margins, so the dialog adds none.
    options.padding = QMarginsF(0, 0, 0, 0);
    return new OvDialog(body, options);
}

QWidget *ThemePageDesktop::buildModeRow()
{
    const OvBaseTheme c = colors();
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("themeModeRow"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(label(QStringLiteral("深色模式"), 14, c.text33, QMargins(20, 0, 20, 0)));
    for (int i = 0; i < modeChoices().size(); ++i) {
        const auto &[mode, text] = modeChoices().at(i);
        if (i > 0)
            layout->addSpacing(30);
        auto *box = new QCheckBox;
        box->setObjectName(QStringLiteral("themeMode_") + text);
        // The mode is kept on the box itself as an int; syncBoxes() casts it back to compare it
        // with the stored one.
        box->setProperty("themeMode", int(mode));
        m_boxes.append(box);
        // Any change of a box stores its mode (so unchecking the checked box keeps it); the boxes then show what
        // is stored, never their own click state.
        connect(box, &QCheckBox::toggled, this, [this, mode = mode] {
            // The click has already flipped the box, so the boxes are first put back to the stored
            // mode, and the new mode is stored after that. With Light stored, a click on Dark
            // unchecks Dark again, stores Dark, and the change signal connected below then checks
            // it. If storing fails, Light simply stays checked.
            syncBoxes();
            TaskUtils::fireAndForget(SettingUtils::themeMode().setValue(mode), QStringLiteral("store theme mode"));
        });
        layout->addWidget(box);
        layout->addSpacing(4);
        OvText *boxLabel = label(text, 14, c.text33);
        boxLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(boxLabel);
    }
    layout->addStretch(1);
    // New boxes start unchecked, so the first sync comes after the loop, when all of them are in
    // the list.
    syncBoxes();
    // A stored change redraws the whole application, this dialog included; the boxes follow it in place too.
    connect(&SettingUtils::themeMode().observable(), &ObservableBase::changed, row, [this] { syncBoxes(); });
    return row;
}

// Checks the box whose mode is the stored one and unchecks the others. The boxes are not in an
// exclusive group, so this comparison is what keeps a single one checked.
void ThemePageDesktop::syncBoxes()
{
    const ThemeMode stored = SettingUtils::themeMode().getValue();
    for (QCheckBox *box : std::as_const(m_boxes)) {
        // setChecked() emits toggled, whose handler stores a mode and calls this method again. The
        // blocker keeps that for real clicks and ends with each pass of the loop.
        const QSignalBlocker blocker(box);
        box->setChecked(ThemeMode(box->property("themeMode").toInt()) == stored);
    }
}

QWidget *ThemePageDesktop::buildPresetRow()
{
    const OvBaseTheme c = colors();
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(label(QStringLiteral("主题色"), 14, c.text33, QMargins(20, 15, 18, 0)), 0, Qt::AlignTop);

    auto *grid = new QWidget;
    grid->setObjectName(QStringLiteral("themePresetGrid"));
    auto *cells = new QGridLayout(grid);
    // The 15 px at the top match the top padding of the title on the left, so title and first row
    // of swatches start level.
    cells->setContentsMargins(12, 15, 30, 30);
    cells->setHorizontalSpacing(12);
    cells->setVerticalSpacing(0);
    const QList<OvLightTheme> &presets = OvThemeUtils::themes();
    // Fills the grid row by row. With 8 columns, index 19 lands in row 19 / 8 = 2 and column 19 %
    // 8 = 3, both counted from 0.
    for (int i = 0; i < presets.size(); ++i)
        cells->addWidget(buildItem(presets.at(i)), i / gridColumns, i % gridColumns);
    layout->addWidget(grid, 1);
    return row;
}

QWidget *ThemePageDesktop::buildItem(const OvLightTheme &preset)
{
    const OvBaseTheme c = colors();
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    layout->addWidget(new Swatch(preset.titleBarBg), 0, Qt::AlignHCenter);
    OvText *name = label(preset.name, 12, c.text66);
    // Like the swatch, the name leaves the press to the container, so the whole cell reacts as
    // one.
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(name, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    OvContainerOptions options;
    options.child = content;
    // The swatch and the gap below it take 40 + 5 of the 76 px. The other 31 px hold the name and
    // the free space under it, which is what separates the rows, as the grid has no vertical
    // spacing.
    options.height = cellHeight;
    // The handler runs long after this call, so it holds its own copy of the name and no reference
    // to the preset.
    const QString presetName = preset.name;
    options.onTap = [presetName] {
        TaskUtils::fireAndForget(OvThemeUtils::setLightTheme(presetName), QStringLiteral("choose theme preset"));
    };
    auto *cell = new OvContainer(options);
    cell->setObjectName(QStringLiteral("themePreset_") + preset.name);
    return cell;
}
