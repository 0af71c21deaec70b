/*
 * Lays out the desktop setting column, its labelled rows and the close button they share with
 * other panels. A column gets its child widgets ready made, adopts them on construction and stacks
 * them when it is built, with the title row kept apart from the scrolling body. Closing runs
 * through the settings: the button only stores a new right-area type and does not touch the view
 * itself.
 */
#include "pages/editor_setting_page/editor_setting_view_desktop.h"

#include <QVBoxLayout>

#include "core/setting/setting_utils.h"
#include "core/utils/task_utils.h"
#include "pages/editor_setting_page/editor_base_dialog.h"
#include "pages/editor_setting_page/editor_setting_controls.h"
#include "widgets/ov_container/ov_container.h"
#include "widgets/ov_flex/ov_flex.h"
#include "widgets/ov_svg/ov_svg.h"
#include "widgets/ov_text/ov_text.h"
#include "widgets/ov_theme/ov_font_utils.h"

OvContainer *EditorSettingCloseButton::make(int box, QColor tint, std::function<void()> onTap)
{
    // The icon stays 16 by 16 whatever the box, so a larger box only widens the area that reacts:
    // a box of 44 leaves 14 px on each side.
    auto *icon = new OvSvg(QStringLiteral("assets/icons/ic_common_close.png"), tint, 16, 16);
    return new OvContainer(
        {.child = icon, .width = box, .height = box, .alignment = Qt::AlignCenter, .onTap = std::move(onTap)});
}

EditorSettingViewDesktop::EditorSettingViewDesktop(const QString &title, QList<QWidget *> children, QWidget *parent)
    : OvStatelessView(parent)
    , m_title(title)
    , m_children(std::move(children))
{
    // The children are built once and kept; the view only lays them out.
    for (QWidget *child : std::as_const(m_children))
        child->setParent(this);
}

QWidget *EditorSettingViewDesktop::buildTitle()
{
    const OvBaseTheme theme = colors();
    auto *title = new OvText(m_title,
        {.fontSize = EditorBaseDialog::titleFontSize, .color = theme.text33, .fontWeight = 700, .maxLines = 1});
    // The title takes the spare width, which keeps the button at the right edge.
    OvFlex::setFlex(title, 1);
    auto *close = EditorSettingCloseButton::make(EditorBaseDialog::titleHeight, theme.text99, [] {
        TaskUtils::fireAndForget(
            SettingUtils::editorRightAreaType().setValue(EditorRightAreaType::Hide), QStringLiteral("close panel"));
    });
    // closeButton() returns null until this has run once, and the button of the latest title after
    // that.
    m_close = close;
    auto *row = new OvFlex({title, close}, {.padding = QMargins(EditorBaseDialog::titleInset, 0, 0, 0)});
    row->setFixedHeight(EditorBaseDialog::titleHeight);
    return row;
}

QWidget *EditorSettingViewDesktop::onBuild()
{
    // The rows keep their heights and scroll under the title where the window is too low for them.
    auto *body = new QWidget;
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QWidget *child : std::as_const(m_children))
        layout->addWidget(child);
    // Takes the spare height, so that the rows stay packed at the top.
    layout->addStretch(1);
    return EditorSettingControls::titledScroll(buildTitle(), body);
}

EditorRightViewItemDesktop::EditorRightViewItemDesktop(const QString &label, QWidget *child, QWidget *parent)
    : OvStatelessView(parent)
    , m_label(label)
    , m_child(child)
{
    // Owned by the row from here on, so the child is deleted with it even if the row is never
    // built.
    m_child->setParent(this);
}

QWidget *EditorRightViewItemDesktop::onBuild()
{
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(15, 8, 15, 0);
    layout->setSpacing(2);
    layout->addWidget(new OvText(m_label, {.fontSize = OvFontUtils::autoScale(13), .color = colors().text33}));
    layout->addWidget(m_child);
    return column;
}
