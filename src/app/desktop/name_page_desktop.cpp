/*
 * Shows the name helper as a centred dialog, with a grid of names on one side and the choices for
 * them on the other. NamePage::start opens the view, which creates a NamePageLogic holding the
 * chosen sex, both text controllers and the list of names. The choices write into that logic, the
 * button calls its makeNames, and the grid follows its nameList. The two halves never talk to each
 * other directly. A tap on a name copies it.
 */
#include "desktop/name_page_desktop.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/logic/logic_utils.h"
#include "core/ui/ui_bridge.h"
#include "core/utils/open_utils.h"
#include "pages/name_page/name_page_logic.h"
#include "widgets/ov_dialog/dialog_utils.h"
#include "widgets/ov_dialog/ov_dialog.h"
#include "widgets/ov_dialog/ov_dialog_title_bar_desktop.h"
#include "widgets/ov_text/ov_text.h"
#include "widgets/ov_text_field/ov_input_filters.h"
#include "widgets/ov_text_field/ov_text_field.h"
#include "widgets/ov_theme/ov_font_utils.h"
#include "widgets/ov_view/ov_obx.h"

namespace {

// Row heights and gaps go through this so that they keep pace with the scaled text; callers cut
// the result to whole pixels with int().
qreal scaled(qreal value)
{
    return OvFontUtils::autoScale(value);
}

OvText *heading(const QString &text, const OvBaseTheme &c)
{
    OvTextOptions options;
    options.fontSize = 15;
    options.fontWeight = 700;
    options.color = c.text33;
    return new OvText(text, options);
}

// The controller comes from the logic, so the typed text lives there and not in the field. A field
// made anew by a rebuild therefore picks up the same text.
OvTextField *partField(OvTextEditingController *controller, const QString &hint, const OvBaseTheme &c)
{
    auto *field = new OvTextField(controller);
    field->setMaxLines(1);
    field->setMaxLength(NamePageDesktop::maxPartLength);
    field->setBoxHeight(int(scaled(36)));
    OvInputDecoration decoration;
    decoration.hintText = hint;
    OvTextStyle hintStyle;
    hintStyle.color = c.hintC8;
    hintStyle.fontSize = 14;
    decoration.hintStyle = hintStyle;
    decoration.borderColor = c.borderCC;
    // Same colour as the plain border, so focus does not change the frame.
    decoration.focusedBorderColor = c.borderCC;
    decoration.borderWidth = 0.5;
    decoration.borderRadius = 4;
    // No vertical padding, as the height is already set by setBoxHeight.
    decoration.contentPadding = QMargins(10, 0, 10, 0);
    field->setDecoration(decoration);
    OvTextStyle style;
    style.color = c.text33;
    style.fontSize = 14;
    field->setTextStyle(style);
    return field;
}

} // namespace

// The logic is made in the initialiser list so that it exists before the first build; buildChoices
// uses its controllers without a check.
NamePageDesktop::NamePageDesktop(QWidget *parent)
    : OvStatefulView(parent)
    , m_logic(LogicUtils::put(new NamePageLogic, this))
{
    setObjectName(QStringLiteral("namePage"));
}

// This file supplies the body of NamePage::start, so callers need not know the desktop view. The
// task finishes when the awaited dialog call does.
QCoro::Task<> NamePage::start()
{
    co_await DialogUtils::showCenterDialog(new NamePageDesktop);
}

// Must stay static: the tap handler in the grid captures just the name and has no view to call it
// on.
void NamePageDesktop::copyName(const QString &name)
{
    ClipboardUtils::copy(name);
    UiBridge::toast(name + QStringLiteral(" 已复制"));
}

QWidget *NamePageDesktop::onBuild()
{
    auto *content = new QWidget;
    content->setFixedHeight(contentHeight);
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 10, 0, 0);
    row->setSpacing(0);
    // Stretch factors 6 and 5: of 550 px the names would get 300 and the choices 250.
    row->addWidget(buildNames(), 6);
    row->addWidget(buildChoices(), 5);
    OvDialog::Options options;
    options.width = dialogWidth;
    // Bottom padding as high as the corner radius keeps the content clear of the rounded corners.
    options.padding = QMarginsF(0, 0, 0, OvDialog::radius);
    options.header = new OvDialogTitleBarDesktop(QStringLiteral("起名助手"));
    return new OvDialog(content, options);
}

QWidget *NamePageDesktop::buildNames()
{
    QPointer<NamePageLogic> logic(m_logic);
    return new OvObx([logic](OvObx &obx) -> QWidget * {
        const OvBaseTheme c = obx.colors();
        const QList<QString> &names = obx.watch(logic->nameList());
        auto *grid = new QWidget;
        grid->setObjectName(QStringLiteral("nameGrid"));
        auto *layout = new QGridLayout(grid);
        layout->setContentsMargins(20, 0, 10, 0);
        layout->setHorizontalSpacing(10);
        layout->setVerticalSpacing(0);
        for (qsizetype i = 0; i < names.size(); ++i) {
            // A copy, because the tap handler outlives this loop and must not depend on the list,
            // which may be replaced by then.
            const QString name = names.at(i);
            OvTextOptions options;
            options.fontSize = 15;
            options.color = c.text33;
            options.backgroundColor = c.itemBgF4;
            options.pressBackgroundColor = c.buttonEE;
            options.borderRadius = 4;
            options.boxHeight = int(scaled(40));
            options.alignment = Qt::AlignCenter;
            options.textAlign = Qt::AlignCenter;
            // At scale 1 the box of 40 and these margins fill the cell height of 50. They also
            // make the gap between rows, which is why the vertical spacing is 0.
            options.margin = QMargins(0, 5, 0, 5);
            options.onTap = [name] { copyName(name); };
            auto *cell = new OvText(name, options);
            cell->setObjectName(QStringLiteral("nameCell"));
            cell->setFixedHeight(int(scaled(50)));
            // Three to a row, filled from left to right: index 7 lands in row 2, column 1.
            layout->addWidget(cell, int(i / 3), int(i % 3));
        }
        // Rounds the row count up to find the first unused row: 10 names give 12 / 3 = 4, while
        // rows 0 to 3 are taken. That row absorbs the spare height, so the names stay at the top.
        // An empty list gives row 0 and a blank grid.
        layout->setRowStretch(int((names.size() + 2) / 3), 1);
        return grid;
    });
}

// Just the chips sit in an OvObx. Choosing a sex rebuilds them alone and leaves the two text
// fields, with their focus and cursor, untouched.
QWidget *NamePageDesktop::buildChoices()
{
    QPointer<NamePageLogic> logic(m_logic);
    auto *panel = new QWidget;
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(20, 0, 20, 0);
    column->setSpacing(int(scaled(12)));
    // Together with the equal stretch at the end this centres the choices vertically.
    column->addStretch(1);
    const OvBaseTheme c = colors();
    column->addWidget(heading(QStringLiteral("性别"), c));
    column->addWidget(new OvObx([logic](OvObx &obx) -> QWidget * {
        const OvBaseTheme colors = obx.colors();
        const Sex chosen = obx.watch(logic->sex());
        auto *chips = new QWidget;
        auto *row = new QHBoxLayout(chips);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(int(scaled(20)));
        const QList<std::pair<Sex, QString>> choices{{Sex::man, QStringLiteral("男")},
            {Sex::woman, QStringLiteral("女")}, {Sex::noLimit, QStringLiteral("不限")}};
        for (const auto &[sex, text] : choices) {
            const bool on = sex == chosen;
            OvTextOptions options;
            options.fontSize = 14;
            options.maxLines = 1;
            options.color = on ? colors.textFF : colors.text66;
            // A chip has either a fill or a border: the chosen one is filled, the others are
            // outlined.
            if (on)
                options.backgroundColor = colors.theme;
            else
                options.borderColor = colors.checkBorder;
            options.borderWidth = 0.5;
            options.borderRadius = 5;
            options.boxHeight = int(scaled(28));
            options.alignment = Qt::AlignCenter;
            options.textAlign = Qt::AlignCenter;
            // Sets the value and nothing else; the watch above then rebuilds the chips with the
            // new one filled. The sex is captured by value, since the list of choices is gone when
            // the tap comes.
            options.onTap = [logic, sex] {
                if (logic)
                    logic->sex().set(sex);
            };
            auto *chip = new OvText(text, options);
            chip->setObjectName(QStringLiteral("nameSex_") + text);
            // Ignoring the width hint makes the equal stretch decide alone, so the longer "不限"
            // gets no more room than the others. With 240 px and two gaps of 20, each chip is
            // about 66 px wide.
            chip->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
            row->addWidget(chip, 1);
        }
        return chips;
    }));
    column->addWidget(heading(QStringLiteral("姓氏"), c));
    OvTextField *surname = partField(m_logic->surnameController(), QStringLiteral("请输入指定姓氏(选填)"), c);
    surname->setObjectName(QStringLiteral("nameSurnameField"));
    column->addWidget(surname);
    column->addWidget(heading(QStringLiteral("名字"), c));
    OvTextField *given = partField(m_logic->givenNameController(), QStringLiteral("请输入指定名字(选填)"), c);
    given->setObjectName(QStringLiteral("nameGivenField"));
    column->addWidget(given);
    OvTextOptions button;
    button.fontSize = 14;
    button.color = c.textFF;
    button.backgroundColor = c.theme;
    button.boxHeight = int(scaled(36));
    // Half the button's height, which makes both ends full half circles: 18 for a height of 36.
    button.borderRadius = scaled(36) / 2;
    button.alignment = Qt::AlignCenter;
    button.textAlign = Qt::AlignCenter;
    button.margin = QMargins(0, 10, 0, 0);
    button.onTap = [logic] {
        // Needs no arguments, because the sex and both texts are already held by the logic.
        if (logic)
            logic->makeNames();
    };
    auto *generate = new OvText(QStringLiteral("生成"), button);
    generate->setObjectName(QStringLiteral("nameGenerate"));
    column->addWidget(generate);
    column->addStretch(1);
    return panel;
}
