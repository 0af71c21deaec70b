/*
 * Shows the word counts of one chapter as three fixed rows with a live switch row below them.
 * Three static functions turn an Article into the row strings, and buildBody runs them once on the
 * copy taken by the constructor. The switch sits in a builder of its own, so rebuilding it leaves
 * the count rows untouched.
 */
#include "pages/editor_setting_page/words_setting_dialog.h"

#include <QVBoxLayout>

#include "core/setting/setting_utils.h"
#include "pages/editor_setting_page/editor_setting_controls.h"
#include "widgets/ov_item/ov_item.h"
#include "widgets/ov_item/ov_item_arrow.h"
#include "widgets/ov_switch/ov_switch.h"
#include "widgets/ov_view/ov_obx.h"

namespace {

QWidget *countRow(const QString &title, const QString &value, const QString &name)
{
    auto *item = new OvItem(title, {.child = new OvItemArrow({.text = value, .showArrow = false})});
    item->setObjectName(name);
    return item;
}

} // namespace

WordsSettingDialog::WordsSettingDialog(const Article &article, QWidget *parent)
    : OvBottomDialog(parent)
    , m_article(article)
{
    setObjectName(QStringLiteral("wordsSettingDialog"));
}

QString WordsSettingDialog::textLabel(const Article &article)
{
    return QString::number(qMax<qint64>(0, article.wordsNumText)) + QStringLiteral("字");
}

QString WordsSettingDialog::punctuationLabel(const Article &article)
{
    // Punctuation is derived as the total minus the text count: 1200 and 1000 give 200, while 900
    // and 1000 give -100, shown as 0. The inner clamp stops a negative text count from raising the
    // result: 10 and -5 give 10, not 15.
    const qint64 punctuation = qMax<qint64>(0, article.wordsNumAll - qMax<qint64>(0, article.wordsNumText));
    return QString::number(punctuation) + QStringLiteral("个");
}

QString WordsSettingDialog::totalLabel(const Article &article)
{
    return QString::number(qMax<qint64>(0, article.wordsNumAll)) + QStringLiteral("字");
}

QString WordsSettingDialog::title() const
{
    return QStringLiteral("本章字数");
}

QWidget *WordsSettingDialog::buildBody()
{
    auto *body = new QWidget;
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 20);
    layout->setSpacing(0);
    layout->addWidget(countRow(QStringLiteral("纯文字"), textLabel(m_article), QStringLiteral("wordsText")));
    layout->addWidget(
        countRow(QStringLiteral("标点符号"), punctuationLabel(m_article), QStringLiteral("wordsPunctuation")));
    layout->addWidget(countRow(QStringLiteral("总计"), totalLabel(m_article), QStringLiteral("wordsAll")));
    layout->addWidget(new OvObx([](OvObx &obx) -> QWidget * {
        return new OvItem(QStringLiteral("不计标点符号"),
            {.child = EditorSettingControls::settingSwitch(obx, SettingUtils::isOnlyTextMode())});
    }));
    return body;
}
