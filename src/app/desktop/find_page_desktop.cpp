/*
 * Builds a scrolling page of three cards, each with a title, a subtitle, a picture and an action
 * of its own. onBuild() makes the cards through buildItem(), sets them into a grid row by row and
 * returns the scroll area around that grid. The actions keep no pointer to the page, as they call
 * only static functions.
 */
#include "desktop/find_page_desktop.h"

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/http/urls.h"
#include "core/utils/open_utils.h"
#include "core/utils/task_utils.h"
#include "desktop/name_page_desktop.h"
#include "pages/stat_page/stat_page.h"
#include "widgets/ov_container/ov_container.h"
#include "widgets/ov_image/ov_image.h"
#include "widgets/ov_text/ov_text.h"

FindPageDesktop::FindPageDesktop(QWidget *parent)
    : OvStatelessView(parent)
{
    setObjectName(QStringLiteral("findPageDesktop"));
}

QString FindPageDesktop::helpAddress()
{
    // The route stands after the "#", so it is the fragment of the address, which a browser does
    // not send to the server.
    return Urls::website().toString() + QStringLiteral("/#/helper/android");
}

QWidget *FindPageDesktop::onBuild()
{
    auto *grid = new QWidget;
    auto *layout = new QGridLayout(grid);
    layout->setContentsMargins(40, 30, 40, 30);
    layout->setHorizontalSpacing(gap);
    layout->setVerticalSpacing(gap);
    const QList<QWidget *> cards = {
        buildItem(QStringLiteral("字数统计"), QStringLiteral("统计每日码字字数"),
            QStringLiteral("assets/icons/ic_find_stat.png"), [] { StatPage::start(); }),
        buildItem(QStringLiteral("起名助手"), QStringLiteral("帮你快速起名"),
            QStringLiteral("assets/icons/ic_find_name.png"),
            [] { TaskUtils::fireAndForget(NamePage::start(), QStringLiteral("name generator")); }),
        buildItem(QStringLiteral("使用帮助"), QStringLiteral("Q&A"), QStringLiteral("assets/icons/ic_find_helper.png"),
            [] { OpenUtils::openBrowser(helpAddress()); }),
    };
    // The index gives the cell: with three columns, card 2 lands in row 0, column 2, and a fourth
    // card would start row 1.
    for (int i = 0; i < cards.size(); ++i)
        layout->addWidget(cards.at(i), i / columns, i % columns);
    for (int c = 0; c < columns; ++c)
        layout->setColumnStretch(c, 1);
    // The empty row after the last filled one takes the spare height, so the cards stay at the
    // top. The division rounds up: 3 cards give (3 + 2) / 3 = 1, and 4 cards would give row 2.
    layout->setRowStretch(int((cards.size() + columns - 1) / columns), 1);

    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("findScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Makes the grid follow the viewport's width, which the equal column stretches then share out
    // among the cards.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    grid->setAutoFillBackground(false);
    scroll->setWidget(grid);
    return scroll;
}

QWidget *FindPageDesktop::buildItem(
    const QString &title, const QString &subtitle, const QString &picture, std::function<void()> onTap)
{
    const OvBaseTheme c = colors();
    OvTextOptions titleOptions;
    titleOptions.fontSize = 15.5;
    titleOptions.color = c.text33;
    auto *titleText = new OvText(title, titleOptions);
    OvTextOptions subtitleOptions;
    subtitleOptions.fontSize = 13.5;
    subtitleOptions.color = c.text99;
    auto *subtitleText = new OvText(subtitle, subtitleOptions);
    auto *image = new OvImage(picture);
    image->setFixedSize(38, 38);
    // The effect is set only where the theme dims pictures, which spares the others the extra
    // drawing pass; the image owns it.
    if (c.imageOpacity < 1) {
        auto *effect = new QGraphicsOpacityEffect(image);
        effect->setOpacity(c.imageOpacity);
        image->setGraphicsEffect(effect);
    }

    auto *content = new QWidget;
    auto *layout = new QGridLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(titleText, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(image, 0, 1, Qt::AlignRight | Qt::AlignTop);
    // The subtitle spans both columns and sits at the bottom of the one stretching row, while the
    // title and the picture stay at the top.
    layout->addWidget(subtitleText, 1, 0, 1, 2, Qt::AlignLeft | Qt::AlignBottom);
    layout->setRowStretch(1, 1);

    OvContainerOptions options;
    options.child = content;
    options.height = cardHeight;
    options.color = c.cardFF;
    options.borderRadius = 6;
    options.padding = QMargins(24, 24, 24, 24);
    options.onTap = std::move(onTap);
    auto *card = new OvContainer(options);
    card->setObjectName(title);
    return card;
}
