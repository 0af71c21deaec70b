/*
 * Shows further editor settings as four headed groups inside a single OvObx. The builder takes the
 * colours and the settings through that block, so a change makes the whole body anew, headings
 * included. buildGroup turns a list of ready rows into one group widget; it is static, so the
 * builder needs no pointer to the panel.
 */
#include "pages/editor_setting_page/editor_more_desktop.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/setting/setting_utils.h"
#include "pages/editor_setting_page/editor_compose_items.h"
#include "widgets/ov_item/ov_item.h"
#include "widgets/ov_text/ov_text.h"
#include "widgets/ov_view/ov_obx.h"

EditorMoreDesktop::EditorMoreDesktop(QWidget *parent)
    : EditorBaseDialog(parent)
{
    // EditorRightArea::buildPanel names only the panels it makes itself and returns this kind as
    // buildOther gave it, so the name is set here.
    setObjectName(QStringLiteral("more"));
}

QWidget *EditorMoreDesktop::buildGroup(const QList<QWidget *> &items, const QString &title, QColor headingColor)
{
    auto *group = new QWidget;
    auto *column = new QVBoxLayout(group);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // A heading stands apart from the rows under it (regular, in the secondary text colour) by its weight and
    // its darker colour.
    auto *heading
        = new OvText(title, {.fontSize = headingFontSize, .color = headingColor, .fontWeight = 700, .maxLines = 1});
    heading->setObjectName(QStringLiteral("editorMoreHeading"));
    // The heading has a layout of its own so that its margins of 10 and 8 leave the rows below
    // untouched.
    auto *headingRow = new QHBoxLayout;
    headingRow->setContentsMargins(10, 8, 10, 8);
    headingRow->addWidget(heading);
    column->addLayout(headingRow);
    // Rows appear in list order; adding them to the layout makes them children of the group, which
    // then deletes them.
    for (QWidget *item : items)
        column->addWidget(item);
    return group;
}

QWidget *EditorMoreDesktop::buildWidgets()
{
    return new OvObx([](OvObx &obx) -> QWidget * {
        auto *body = new QWidget;
        body->setObjectName(QStringLiteral("editorMoreBody"));
        auto *column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        const QColor heading = obx.colors().text33;
        column->addWidget(buildGroup(
            {
                EditorComposeItems::paragraphIndentItem(obx, false),
                EditorComposeItems::paragraphLineItem(obx, false),
                EditorComposeItems::switchItem(
                    obx, QStringLiteral("清除多余空格"), SettingUtils::isClearExtraSpace(), false),
            },
            QStringLiteral("排版设置"), heading));
        column->addWidget(buildGroup(
            {EditorComposeItems::switchItem(obx, QStringLiteral("成对标点"), SettingUtils::isTwinSymbol(), false)},
            QStringLiteral("输入设置"), heading));
        column->addWidget(buildGroup({EditorComposeItems::switchItem(
                                         obx, QStringLiteral("不计标点符号"), SettingUtils::isOnlyTextMode(), false)},
            QStringLiteral("字数设置"), heading));
        column->addWidget(buildGroup({EditorComposeItems::switchItem(obx, QStringLiteral("打开时定位至文章末尾"),
                                         SettingUtils::openMoveToBottom(), false)},
            QStringLiteral("其他"), heading));
        // The stretch takes the spare height, so the groups keep to the top.
        column->addStretch(1);
        return body;
    });
}
