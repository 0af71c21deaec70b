/*
 * Builds the common parts of the setting pages from plain widgets, keeping no state. A caller
 * wraps its body with page() and pushes the result, or a view that builds it, with start().
 */
#include "pages/theme_page/setting_page_frame.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include "widgets/ov_card/ov_card.h"
#include "widgets/ov_container/ov_scroll_column.h"
#include "widgets/ov_dialog/dialog_utils.h"
#include "widgets/ov_item/ov_item.h"
#include "widgets/ov_item/ov_item_check_box.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_page/ov_page.h"
#include "widgets/ov_title_bar/ov_title_bar.h"

OvRoute *SettingPageFrame::start(QWidget *page)
{
    OvNavigator *navigator = DialogUtils::navigator();
    // start() takes over the page in either case. Without a navigator nobody else would own it, so
    // it is deleted here and the caller must not use it after a null result.
    if (!navigator) {
        delete page;
        return nullptr;
    }
    return navigator->pushPage(page);
}

QWidget *SettingPageFrame::page(const QString &title, QWidget *body)
{
    QScrollArea *scroll = OvScrollColumn::wrap(body);
    OvPageOptions options;
    options.header = new OvTitleBar(title);
    return new OvPage(scroll, options);
}

QWidget *SettingPageFrame::choiceCard(const QList<Choice> &choices, const QString &current, const QString &prefix,
    std::function<void(const QString &)> onChoose)
{
    QList<QWidget *> rows;
    for (const Choice &choice : choices) {
        const QString value = choice.value;
        OvItemOptions options;
        // The mark is fixed when the card is built: a tap only reports the value, and showing
        // another choice takes a new card. If current equals no value, no row is checked.
        options.child = new OvItemCheckBox(value == current);
        options.isLarge = true;
        options.onTap = [onChoose, value] { onChoose(value); };
        auto *row = new OvItem(choice.title, options);
        row->setObjectName(prefix + value);
        row->setProperty("checked", value == current);
        rows << row;
    }
    auto *body = new QWidget;
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 10, 0, 30);
    layout->addWidget(new OvCard(QStringLiteral("模式选择"), false, rows));
    layout->addStretch(1);
    return body;
}
