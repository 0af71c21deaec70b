// Scenes of the text, the text field, the boxes, rows, sliders, the colour picker, the image picker and drags.

#include <QDir>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

#include "core/utils/observable.h"
#include "gallery.h"
#include "widgets/ov_card/ov_card.h"
#include "widgets/ov_color_picker/ov_color_picker.h"
#include "widgets/ov_container/ov_container.h"
#include "widgets/ov_divider/ov_divider.h"
#include "widgets/ov_drag/ov_drag.h"
#include "widgets/ov_drag/ov_drag_controller.h"
#include "widgets/ov_drag/ov_drag_source.h"
#include "widgets/ov_drag/ov_drop_target.h"
#include "widgets/ov_image/ov_image.h"
#include "widgets/ov_image_picker/ov_image_picker.h"
#include "widgets/ov_item/ov_item.h"
#include "widgets/ov_item/ov_item_arrow.h"
#include "widgets/ov_item/ov_item_check_box.h"
#include "widgets/ov_item/ov_item_slider.h"
#include "widgets/ov_item/ov_item_tabs.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_svg/ov_svg.h"
#include "widgets/ov_switch/ov_switch.h"
#include "widgets/ov_text/ov_text.h"
#include "widgets/ov_text_field/ov_text_editing_controller.h"
#include "widgets/ov_text_field/ov_text_field.h"
#include "widgets/ov_theme/ov_theme_utils.h"

namespace {

// A page on the page background holding a column with some room around it.
QVBoxLayout *pageColumn(GalleryFrame &frame, QWidget **pageOut = nullptr)
{
    // The page is pushed while still empty. Callers fill it through the returned layout, and
    // because that layout is installed on the page, each widget added to it becomes a child of the
    // page.
    auto *page = new QWidget;
    // A plain child QWidget paints no background by itself; this makes Qt fill it with the
    // palette's window colour.
    page->setAutoFillBackground(true);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    frame.navigator->pushPage(page);
    if (pageOut)
        *pageOut = page;
    return column;
}

OvText *caption(const QString &text)
{
    return new OvText(text, {.fontSize = 12, .color = OvThemeUtils::appTheme().value().text99});
}

// A picture made here, so the scene needs no file of its own.
QString samplePicture()
{
    // The file name is fixed, so every call writes the same file again and returns the same path.
    // Scenes that ask twice share one picture.
    const QString path = QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
                             .filePath(QStringLiteral("gallery_cover.png"));
    // QImage::save does not create directories, so the cache folder has to exist before the
    // picture is written.
    QDir().mkpath(QFileInfo(path).path());
    // A new QImage holds uninitialised pixels. The gradient fill below covers the whole rectangle,
    // so none of them remain in the picture.
    QImage image(180, 240, QImage::Format_RGB32);
    QPainter p(&image);
    // The gradient runs from 0 to 240, the height of the image, so the two colours fall exactly on
    // its top and bottom edges. Change both numbers together.
    QLinearGradient g(0, 0, 0, 240);
    g.setColorAt(0, QColor(0xFF3073C0));
    g.setColorAt(1, QColor(0xFF1BB28B));
    p.fillRect(image.rect(), g);
    p.setPen(Qt::white);
    QFont font(QStringLiteral("Noto Serif CJK SC"));
    font.setPixelSize(30);
    p.setFont(font);
    // The line breaks stack the three characters into a column, which AlignCenter then centres as
    // one block.
    p.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("江\n上\n灯"));
    // Painting is finished before the image is saved.
    p.end();
    image.save(path);
    return path;
}

} // namespace

// The title field with its hint, a body with find marks and a selection, the hex field of the colour picker.
GALLERY_SCENE(text_field, 420, 360)
{
    QVBoxLayout *column = pageColumn(frame);
    // The theme is copied here, so the whole scene is built from one set of colours.
    const OvBaseTheme theme = OvThemeUtils::appTheme().value();
    // The title starts with an empty text so that its hint is what shows.
    auto *title = new OvTextField(new OvTextEditingController(QString(), frame.window));
    title->setMaxLines(1);
    title->setTextAlign(Qt::AlignHCenter);
    title->setTextStyle(OvTextStyle{.fontSize = 20, .color = theme.text33, .fontWeight = 700});
    // The hint repeats the title's font size of 20, but sets a paler colour and no weight, while
    // typed text gets weight 700.
    title->setDecoration(OvInputDecoration{.hintText = QStringLiteral("无标题章节"),
        .hintStyle = OvTextStyle{.fontSize = 20, .color = QColor(0xFFCCCCCC)}});
    column->addWidget(title);
    // The indent of each paragraph is part of the text, as two full-width spaces. They count as
    // characters in the positions used below.
    auto *bodyText = new OvTextEditingController(
        QStringLiteral("　　夜色沉沉，江面上的灯一盏一盏亮起来。他把稿纸摊在膝上，写下第一行字，又划掉。\n"
                       "　　船家说，这一段的水最急，的确要小心。"),
        frame.window);
    auto *body = new OvTextField(bodyText);
    body->setTextStyle(OvTextStyle{.fontSize = 16, .color = theme.text33, .height = 1.8});
    // The stretch of 1 gives the body the height that the title and the hex field leave over.
    column->addWidget(body, 1);
    // The text holds 的 three times, at positions 10, 50 and 55. The index set next refers to these
    // matches, so the search comes first.
    bodyText->find(QStringLiteral("的"));
    bodyText->setFindIndex(1);
    // Position 40 is the line break between the paragraphs, and the selection reaches past the 的
    // at position 50. Selection and find mark therefore overlap, and both have to stay readable.
    // Editing the sample text shifts these positions.
    bodyText->setSelection(40, 52);
    auto *hex = new OvTextField(new OvTextEditingController(QStringLiteral("1073D3"), frame.window));
    hex->setMaxLines(1);
    // The widget's fixed height and the box height below are both 30; keep them equal when
    // resizing the field.
    hex->setFixedSize(180, 30);
    hex->setBoxHeight(30);
    hex->setTextStyle(OvTextStyle{.fontSize = 12.5, .color = theme.text66});
    // The "# " belongs to the decoration and not to the text, so the controller holds just the six
    // digits 1073D3.
    hex->setDecoration(OvInputDecoration{.prefixText = QStringLiteral("# "),
        .prefixStyle = OvTextStyle{.fontSize = 12.5, .color = theme.text66},
        .contentPadding = QMargins(10, 0, 0, 0),
        .borderColor = theme.borderCC,
        .borderRadius = 5});
    column->addWidget(hex);
}

// Texts, boxes, lines, icons and pictures.
GALLERY_SCENE(text_and_boxes, 520, 420)
{
    QVBoxLayout *column = pageColumn(frame);
    const OvBaseTheme theme = OvThemeUtils::appTheme().value();
    // No options are passed, so this line shows the defaults of the text widget.
    column->addWidget(new OvText(QStringLiteral("默认的文字，15.5 的尺寸缩放后约 14.7 像素。")));
    column->addWidget(new OvText(
        QStringLiteral(
            "最多两行的文字会在第二行末尾以省略号结束：江水东流，"
            "灯影摇晃，船行得很慢，岸上的人影一个一个退到夜色里去了，只剩下桨声、风声和远处寺里一下一下的钟声。"),
        {.fontSize = 13, .color = theme.text66, .maxLines = 2, .height = 1.5}));
    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    // The tap handler is empty: the label is here for its normal and pressed colours, and a tap
    // changes nothing else in the scene. The vertical alignment keeps the label at its own height
    // instead of stretching it to the row.
    row->addWidget(new OvText(QStringLiteral("可点的标签"),
                       {.fontSize = 12,
                           .color = theme.textFF,
                           .backgroundColor = theme.theme,
                           .pressBackgroundColor = theme.text33,
                           .padding = QMargins(10, 4, 10, 4),
                           .borderRadius = 12,
                           .onTap = [] {}}),
        0, Qt::AlignVCenter);
    // The string carries markup on purpose: the tags should appear as typed, not turn the words
    // bold.
    row->addWidget(new OvText(QStringLiteral("<b>不是富文本</b>"),
                       {.fontSize = 12,
                           .color = theme.text33,
                           .padding = QMargins(8, 4, 8, 4),
                           .borderRadius = 3,
                           .borderColor = theme.borderCC}),
        0, Qt::AlignVCenter);
    row->addWidget(new OvContainer({.child = new OvText(QStringLiteral("卡片盒子"), {.fontSize = 12}),
        .color = theme.cardFF,
        .hoverColor = theme.hoverF4,
        .padding = QMargins(12, 8, 12, 8),
        .margin = QMargins(4, 4, 4, 4),
        .borderRadius = 8,
        .shadows = {OvBoxShadow{QColor(0, 0, 0, 40), QPointF(0, 1), 4}},
        .onTap = [] {}}));
    // The stretch at the end takes the spare width, which keeps the boxes together on the left.
    row->addStretch(1);
    column->addLayout(row);
    column->addWidget(new OvDivider({.height = 1}));
    auto *icons = new QHBoxLayout;
    icons->setSpacing(12);
    // The four icons vary what is passed: tint and size, neither of them, tint alone, then tint
    // and size again. Two are PNG files and two are SVG files, so both formats are drawn with and
    // without an explicit size.
    icons->addWidget(new OvSvg(QStringLiteral("assets/icons/ic_common_reset.png"), theme.iconC7, 24, 24));
    icons->addWidget(new OvSvg(QStringLiteral("assets/icons/ic_common_clear.png")));
    icons->addWidget(new OvSvg(QStringLiteral("assets/icons/ic_common_back.svg"), theme.theme));
    icons->addWidget(new OvSvg(QStringLiteral("assets/icons/ic_common_sync.svg"), theme.text33, 18, 18));
    icons->addStretch(1);
    column->addLayout(icons);
    auto *pictures = new QHBoxLayout;
    pictures->setSpacing(12);
    // The sample is 180 by 240 and the widget 90 by 120. Both have the ratio 3 to 4, so the Cover
    // fit halves the picture without cropping it.
    auto *cover = new OvImage(samplePicture());
    cover->setFixedSize(90, 120);
    cover->setFit(OvImage::Fit::Cover);
    pictures->addWidget(cover);
    // This path is meant not to exist, so the scene shows what the widget draws when there is no
    // picture to load.
    auto *missing = new OvImage(QStringLiteral("/nowhere/cover.png"));
    missing->setFixedSize(90, 120);
    pictures->addWidget(missing);
    // This is the same picture as the first one, so the tint is the difference to look for.
    auto *tinted = new OvImage(samplePicture());
    tinted->setFixedSize(90, 120);
    tinted->setTintColor(theme.theme);
    pictures->addWidget(tinted);
    pictures->addStretch(1);
    column->addLayout(pictures);
    column->addStretch(1);
}

// Setting rows on cards: values, a link, a button, check marks, switches, a slider and tabs.
GALLERY_SCENE(setting_rows, 420, 560)
{
    QVBoxLayout *column = pageColumn(frame);
    // These values replace the 16 pixel margins and the spacing set by pageColumn, so the cards
    // reach the side edges of the page and follow each other without a gap from the layout.
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(0);
    // The tabs' lambdas below keep this pointer, so the observable has to live as long as they can
    // be called. Its first value, 1, selects 浅色.
    auto *mode = new Observable<int>(1, frame.window);
    column->addWidget(new OvCard(QStringLiteral("通用"), false,
        {
            new OvItem(QStringLiteral("字数统计"), {.child = new OvItemArrow({.text = QStringLiteral("纯文字")})}),
            new OvItem(QStringLiteral("帮助文档"),
                {.tip = QStringLiteral("在浏览器中打开"),
                    .child = new OvItemArrow({.text = QStringLiteral("查看"), .isLink = true})}),
            new OvItem(QStringLiteral("昵称"),
                {.child = new OvItemArrow({.text = QStringLiteral("江上客"),
                     .showArrow = false,
                     .isBold = true,
                     .btnText = QStringLiteral("修改")}),
                    .isLarge = true}),
            new OvItem(QStringLiteral("不计标点符号"), {.child = new OvSwitch(true, [](bool) {})}),
            new OvItem(QStringLiteral("自动同步"), {.child = new OvSwitch(false, [](bool) {})}),
        }));
    // The two check marks are fixed at creation, one off and one on, and share no state, so both
    // looks stay visible.
    column->addWidget(new OvCard(QStringLiteral("段首缩进"), true,
        {
            new OvItem(QStringLiteral("缩进0字符"), {.child = new OvItemCheckBox(false), .isLarge = true}),
            new OvItem(QStringLiteral("缩进2字符"), {.child = new OvItemCheckBox(true), .isLarge = true}),
        }));
    // The tabs hold no choice of their own here: one lambda gives the title of a value, one tells
    // whether it is selected by reading mode, and one writes a picked value to mode.
    auto *tabs = OvItemTabs::of<int>(
        {0, 1, 2},
        [](const int &i) {
            // The value is used as an index into the titles, and QStringList::at needs a valid
            // index. A new value in the list above needs its title here, at the same place.
            return QStringList{"跟随系统", "浅色", "深色"}.at(i);
        },
        [mode](const int &i) { return mode->value() == i; }, [mode](const int &i) { mode->set(i); });
    // This ties the tabs to mode, the observable that their selection test reads.
    tabs->dependOn(*mode);
    // The percent formatter multiplies by 100 and cuts off any fraction, so 0.35 becomes " 35%".
    // Only %1 is a placeholder for arg; the last percent sign stays as text.
    column->addWidget(new OvCard(QString(), false,
        {
            new OvItem(QStringLiteral("字号"), {.child = new OvItemSlider(18.5, 18.0, 4.0, 36.0, 64, [](double) {})}),
            new OvItem(QStringLiteral("边栏透明"),
                {.child = new OvItemSlider(0.35, std::nullopt, 0, 1, 20, [](double) {},
                     {.onFormatValue = [](double v) { return QStringLiteral(" %1%").arg(int(v * 100)); }})}),
            new OvItem(QStringLiteral("外观"), {.child = tabs}),
        }));
    column->addStretch(1);
}

// The colour picker on a card, as the editor's colour pop-up shows it.
GALLERY_SCENE(color_picker, 360, 320)
{
    QVBoxLayout *column = pageColumn(frame);
    auto *picker = new OvColorPicker(QColor(0xFF1073D3));
    // The alignment keeps the box at its preferred width in the middle, where the column would
    // otherwise stretch it across the page.
    column->addWidget(new OvContainer({.child = picker,
                          .color = OvThemeUtils::appTheme().value().cardFF,
                          .padding = QMargins(0, 8, 0, 0),
                          .borderRadius = 8}),
        0, Qt::AlignHCenter);
    column->addStretch(1);
}

// Two cover pickers: nothing chosen yet, and a chosen picture with its clear button.
GALLERY_SCENE(image_picker, 300, 180)
{
    QVBoxLayout *column = pageColumn(frame);
    auto *row = new QHBoxLayout;
    row->setSpacing(24);
    // An empty path stands for nothing chosen. Each picker has its own observable, so a change in
    // one leaves the other as it is.
    auto *empty = new Observable<QString>(QString(), frame.window);
    auto *chosen = new Observable<QString>(samplePicture(), frame.window);
    row->addWidget(new OvImagePicker(empty, QStringLiteral("assets/images/img_book_cover_add.png"), 360, 480));
    row->addWidget(new OvImagePicker(chosen, QStringLiteral("assets/images/img_book_cover_add.png"), 360, 480));
    row->addStretch(1);
    column->addLayout(row);
    column->addStretch(1);
}

// A drag in progress: the picture of the grabbed card floats over the target, which marks itself; a resize
// handle stands between the two panels.
GALLERY_SCENE(drag, 520, 300)
{
    QWidget *page = nullptr;
    QVBoxLayout *column = pageColumn(frame, &page);
    const OvBaseTheme theme = OvThemeUtils::appTheme().value();
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    auto *source = new OvContainer({.child = new OvText(QStringLiteral("拖动这本书"), {.fontSize = 13}),
        .width = 120,
        .height = 60,
        .color = theme.cardFF,
        .alignment = Qt::AlignCenter,
        .borderRadius = 6});
    auto *target = new OvText(QStringLiteral("放到这个分组"),
        {.fontSize = 13,
            .color = theme.text66,
            .width = 200,
            .boxHeight = 160,
            .backgroundColor = theme.cardFF,
            .alignment = Qt::AlignCenter,
            .borderRadius = 8,
            .borderColor = theme.borderCC});
    auto *drop = new OvDropTarget(target);
    // The theme is captured by value because the local copy is gone by the time the signal comes.
    // Passing target as the context ends the connection when the target is destroyed.
    QObject::connect(drop, &OvDropTarget::entered, target, [target, theme] {
        // The current options are copied and three fields changed, so size, text style and rounded
        // corners survive the marking.
        OvTextOptions o = target->options();
        o.borderColor = theme.theme;
        o.borderWidth = 2;
        o.backgroundColor = theme.selectedBg;
        target->setOptions(o);
    });
    // The lambda builds the drag data when it is asked for. The staged drag below passes the same
    // values by hand, so change both together.
    new OvDragSource(source, [] { return OvDragData{QStringLiteral("book"), 1}; });
    auto *handle = new OvDrag(new OvContainer({.width = 7, .color = theme.dividerE8}));
    // The width matches the 7 pixel line inside the handle, so the row cannot stretch or squeeze
    // it.
    handle->setFixedWidth(7);
    row->addWidget(source, 0, Qt::AlignTop);
    row->addSpacing(40);
    row->addWidget(handle);
    row->addSpacing(40);
    row->addWidget(target, 0, Qt::AlignTop);
    row->addStretch(1);
    column->addLayout(row);
    column->addStretch(1);
    // A zero timer fires from the event loop, after this function has returned. The drag needs
    // that delay, since the widgets must have their places before a position is mapped or a
    // picture taken. With source as context, the call is dropped if source is destroyed first.
    QTimer::singleShot(0, source, [source, target] {
        // This is the middle of the 120 by 60 source.
        const QPoint grab(60, 30);
        // In the 200 by 160 target this point is halfway across and 10 pixels below the middle,
        // well inside the edges.
        const QPoint over = target->mapToGlobal(QPoint(100, 90));
        // The controller is driven directly, with no mouse events. The start and the move get the
        // same global point, so the drag is over the target from the beginning.
        OvDragController::instance()->start(
            source, OvDragData{QStringLiteral("book"), 1}, over, grab, OvDragSource::pictureOf(source));
        OvDragController::instance()->move(over);
    });
}
