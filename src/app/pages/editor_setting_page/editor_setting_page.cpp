/*
 * Builds the full-page settings view: a title bar over a scroll view whose cards come from one
 * OvObx. start makes a page and pushes it on the navigator, and the type given there is kept to
 * set a flag on the matching card. Both cards read their settings through the same block, so a
 * change in one makes both anew.
 */
#include "pages/editor_setting_page/editor_setting_page.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include "core/setting/setting_utils.h"
#include "pages/editor_setting_page/editor_compose_items.h"
#include "pages/editor_setting_page/editor_setting_controls.h"
#include "widgets/ov_card/ov_card.h"
#include "widgets/ov_dialog/dialog_utils.h"
#include "widgets/ov_item/ov_item.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_page/ov_page.h"
#include "widgets/ov_title_bar/ov_title_bar.h"
#include "widgets/ov_view/ov_obx.h"

EditorSettingPage::EditorSettingPage(std::optional<EditorSettingType> type, QWidget *parent)
    : OvStatefulView(parent)
    , m_type(type)
{
    setObjectName(QStringLiteral("editorSettingPage"));
}

OvRoute *EditorSettingPage::start(std::optional<EditorSettingType> type)
{
    // Without a navigator no page is created and the caller gets null.
    OvNavigator *navigator = DialogUtils::navigator();
    return navigator ? navigator->pushPage(new EditorSettingPage(type)) : nullptr;
}

QWidget *EditorSettingPage::onBuild()
{
    // The builder can run again later, so it holds a weak pointer and builds nothing once the page
    // is gone.
    const QPointer<EditorSettingPage> self(this);
    auto *cards = new OvObx([self](OvObx &obx) -> QWidget * {
        if (!self)
            return nullptr;
        auto *column = new QWidget;
        auto *layout = new QVBoxLayout(column);
        layout->setContentsMargins(0, 0, 0, 20);
        layout->setSpacing(0);
        layout->addWidget(self->buildInputAndComposeCard(obx));
        layout->addWidget(self->buildOtherCard(obx));
        layout->addStretch(1);
        return column;
    });
    cards->setObjectName(QStringLiteral("editorSettingCards"));

    // Outside the rebuilt cards, so a change of a setting keeps the scroll position.
    QScrollArea *scroll = EditorSettingControls::transparentScroll(cards);
    scroll->setObjectName(QStringLiteral("editorSettingScroll"));
    return new OvPage(scroll, {.header = new OvTitleBar(QStringLiteral("更多设置"))});
}

QWidget *EditorSettingPage::buildInputAndComposeCard(OvObx &obx) const
{
    // An empty m_type compares unequal to each EditorSettingType, so without a type neither card
    // gets the flag; with Compose this card gets it and the other does not.
    auto *card = new OvCard(QStringLiteral("排版设置"), m_type == EditorSettingType::Compose,
        {EditorComposeItems::paragraphIndentItem(obx, true), EditorComposeItems::paragraphLineItem(obx, true),
            EditorComposeItems::switchItem(
                obx, QStringLiteral("清除多余空格"), SettingUtils::isClearExtraSpace(), true)});
    card->setObjectName(QStringLiteral("editorSettingCompose"));
    return card;
}

QWidget *EditorSettingPage::buildOtherCard(OvObx &obx) const
{
    auto *card = new OvCard(QStringLiteral("其他"), m_type == EditorSettingType::Other,
        {EditorComposeItems::switchItem(
            obx, QStringLiteral("打开时定位至文章末尾"), SettingUtils::openMoveToBottom(), true)});
    card->setObjectName(QStringLiteral("editorSettingOther"));
    return card;
}
