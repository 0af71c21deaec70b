// Scenes of the screen bases, title bars, pages, pop-ups, toasts and layers.

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "gallery.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_page/ov_page.h"
#include "widgets/ov_popup/popup_utils.h"
#include "widgets/ov_theme/ov_font_utils.h"
#include "widgets/ov_theme/ov_theme_utils.h"
#include "widgets/ov_title_bar/ov_title_bar.h"
#include "widgets/ov_title_bar/ov_title_bar_icon_menu.h"
#include "widgets/ov_title_bar/ov_title_bar_text_menu.h"
#include "widgets/ov_title_bar/ov_windows_control_bar.h"
#include "widgets/ov_toast/toast_utils.h"
#include "widgets/ov_tooltip/ov_tooltip.h"

namespace {

QLabel *bodyText(const QString &text)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFont(OvFontUtils::scaled(15));
    label->setContentsMargins(24, 20, 24, 20);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, OvThemeUtils::appTheme().value().text33);
    label->setPalette(p);
    return label;
}

OvTitleBar *sampleTitleBar(const QString &title, bool lightStyle)
{
    OvTitleBar::Options options;
    options.lightStyle = lightStyle;
    options.actions = {
        new OvTitleBarIconMenu(
            QStringLiteral("同步"), QStringLiteral("assets/icons/ic_common_sync.png"), {}, lightStyle),
        new OvTitleBarTextMenu(QStringLiteral("完成"), {}, lightStyle),
    };
    return new OvTitleBar(title, options);
}

OvPage *samplePage()
{
    OvPage::Options options;
    options.header = sampleTitleBar(QStringLiteral("作品设置"), false);
    return new OvPage(bodyText(QStringLiteral("　　夜色压着江面，船头的灯一点一点亮起来。他把稿纸摊在膝上，"
                                              "写下第一行字，又划掉，再写。")),
        options);
}

} // namespace

// The coloured and the light title bar, one above the other.
GALLERY_SCENE(title_bar, 600, 170)
{
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(sampleTitleBar(QStringLiteral("章节目录"), false));
    auto *light = sampleTitleBar(QStringLiteral("一个很长很长的标题，长到一行放不下，需要换到第二行，"
                                                "第二行也放不下的时候以省略号结束"),
        true);
    layout->addWidget(light);
    layout->addStretch(1);
    frame.navigator->pushPage(column);
}

// A full page: title bar over a body on the page background.
GALLERY_SCENE(page, 800, 480)
{
    frame.navigator->pushPage(samplePage());
}

// A page with its menu open near the right edge: normal, danger and disabled entries.
GALLERY_SCENE(popup_menu, 800, 480)
{
    frame.navigator->pushPage(samplePage());
    PopupUtils::showList(frame.navigator,
        {
            {QStringLiteral("重命名"), {}},
            {QStringLiteral("移动到"), {}},
            {QStringLiteral("导出"), {}, false, false},
            {QStringLiteral("删除"), {}, true},
        },
        QPoint(780, 80));
}

// A toast over a page.
GALLERY_SCENE(toast, 800, 480)
{
    frame.navigator->pushPage(samplePage());
    ToastUtils::show(QStringLiteral("已复制到剪贴板"));
}

// The tooltip of a title-bar action.
GALLERY_SCENE(tooltip, 600, 170)
{
    frame.navigator->pushPage(samplePage());
    // Once the page is laid out and shown, as after a hover.
    QTimer::singleShot(10, frame.window, [window = frame.window] {
        for (auto *icon : window->findChildren<OvTitleBarIconMenu *>()) {
            if (icon->tooltip())
                icon->tooltip()->showNow();
        }
    });
}

// A centred layer and its barrier over a page.
GALLERY_SCENE(dialog_layer, 800, 480)
{
    frame.navigator->pushPage(samplePage());
    auto *card = bodyText(QStringLiteral("居中的图层：背后是半透明的遮罩。"));
    card->setAutoFillBackground(true);
    QPalette p = card->palette();
    p.setColor(QPalette::Window, OvThemeUtils::appTheme().value().cardFF);
    card->setPalette(p);
    card->setFixedSize(360, 120);
    frame.navigator->pushLayer(OvRouteKind::CenterDialog, card);
}

// A blurred pop-up over a page.
GALLERY_SCENE(blur_layer, 800, 480)
{
    frame.navigator->pushPage(samplePage());
    auto *holder = new QWidget;
    auto *layout = new QVBoxLayout(holder);
    auto *card = bodyText(QStringLiteral("模糊背景上的弹出层"));
    card->setAutoFillBackground(true);
    QPalette p = card->palette();
    p.setColor(QPalette::Window, OvThemeUtils::appTheme().value().cardFF);
    card->setPalette(p);
    card->setFixedSize(320, 100);
    layout->addWidget(card, 0, Qt::AlignCenter);
    frame.navigator->pushLayer(OvRouteKind::BlurPopup, holder);
}

// The window buttons on a light strip.
GALLERY_SCENE(window_controls, 240, 60)
{
    auto *strip = new QWidget;
    auto *layout = new QHBoxLayout(strip);
    layout->addStretch(1);
    layout->addWidget(new OvWindowsControlBar(true));
    frame.navigator->pushPage(strip);
}
