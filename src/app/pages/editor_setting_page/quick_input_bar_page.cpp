/*
 * Shows the quick input settings: two switches and the current book's phrases as chips that can be
 * edited, removed and reordered. The page keeps no copy of the phrases. Each action calls
 * BookLogic, and the chips are rebuilt from its observable list, so the index a chip holds belongs
 * to the list it was built from. Handlers keep guarded pointers to the logic, because they may run
 * after it has gone.
 */
#include "pages/editor_setting_page/quick_input_bar_page.h"

#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/logic/logic_utils.h"
#include "core/setting/quick_words_setting.h"
#include "core/setting/setting_utils.h"
#include "core/utils/task_utils.h"
#include "pages/book_page/book_logic.h"
#include "pages/editor_setting_page/editor_compose_items.h"
#include "pages/editor_setting_page/editor_setting_controls.h"
#include "widgets/ov_card/ov_card.h"
#include "widgets/ov_container/ov_container.h"
#include "widgets/ov_dialog/dialog_utils.h"
#include "widgets/ov_dialog/ov_input_dialog.h"
#include "widgets/ov_drag/ov_drag_source.h"
#include "widgets/ov_drag/ov_drop_target.h"
#include "widgets/ov_flex/ov_wrap_layout.h"
#include "widgets/ov_item/ov_item.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_page/ov_page.h"
#include "widgets/ov_svg/ov_svg.h"
#include "widgets/ov_text/ov_text.h"
#include "widgets/ov_theme/ov_theme_utils.h"
#include "widgets/ov_title_bar/ov_title_bar.h"
#include "widgets/ov_view/ov_obx.h"

// Shared by the chips' drag sources and drop targets, which accept only this kind, so other drags
// are ignored.
const QString QuickInputBarPage::dragKind = QStringLiteral("quickWord");

namespace {

const QString removeIcon = QStringLiteral("assets/icons/ic_common_remove.png");
const QString addPicture = QStringLiteral("assets/images/img_add_item.png");
const QString phraseHint = QStringLiteral("点此输入短语，限20个字符");

// The confirm button: the book's logic checks the text; the dialog closes once the phrase is stored. A second
// press while the first is being stored does nothing.
QCoro::Task<> confirmPhrase(
    QPointer<BookLogic> logic, QPointer<OvInputDialog> dialog, qsizetype index, QString phrase, QString text)
{
    // The property on the dialog serves as the lock. The arguments are taken by value because the
    // coroutine still needs them after it has been suspended, when references to the caller's data
    // might no longer hold.
    if (!logic || !dialog || dialog->property("storing").toBool())
        co_return;
    dialog->setProperty("storing", true);
    // A negative index stands for a new phrase. An update passes the old phrase along with its
    // index, so the logic receives both the place and the text that was there when the dialog
    // opened.
    const bool done = index < 0 ? co_await logic->addQuickWord(std::move(text))
                                : co_await logic->updateQuickWord(index, std::move(phrase), std::move(text));
    // The dialog may have been destroyed during the wait.
    if (!dialog)
        co_return;
    // Released on failure too, so the text can be corrected and confirmed again.
    dialog->setProperty("storing", false);
    if (done)
        dialog->close();
}

// The chip being dragged, drawn on the card colour so it stays readable over whatever it passes.
QWidget *chipProxy(QWidget *chip)
{
    // Sized in device pixels to stay sharp on scaled screens: a chip of 100 by 40 at a ratio of
    // 1.5 needs 150 by 60.
    QPixmap picture(chip->size() * chip->devicePixelRatioF());
    picture.setDevicePixelRatio(chip->devicePixelRatioF());
    picture.fill(Qt::transparent);
    {
        // The block ends this painter before render() paints on the same pixmap, as a paint device
        // takes only one painter at a time.
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(OvThemeUtils::getColors(chip).cardFF);
        p.drawRoundedRect(
            QRectF(chip->rect()), QuickInputBarPage::chipHeight / 2.0, QuickInputBarPage::chipHeight / 2.0);
    }
    // Draws the child widgets without the window background, which would cover the card colour
    // just painted.
    chip->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    auto *proxy = new QLabel;
    proxy->setPixmap(picture);
    proxy->resize(chip->size());
    return proxy;
}

} // namespace

QuickInputBarPage::QuickInputBarPage(BookLogic *bookLogic, QWidget *parent)
    : OvStatefulView(parent)
    , m_bookLogic(bookLogic)
{
    setObjectName(QStringLiteral("quickInputBarPage"));
}

// Returns null, and shows nothing, when there is no book logic or no navigator.
OvRoute *QuickInputBarPage::start()
{
    BookLogic *logic = LogicUtils::find<BookLogic>();
    OvNavigator *navigator = DialogUtils::navigator();
    if (!logic || !navigator)
        return nullptr;
    return navigator->pushPage(new QuickInputBarPage(logic));
}

// Serves both cases: an index below 0 opens an empty dialog for a new phrase, any other index one
// filled with the phrase to change. It returns without waiting for the dialog to close.
OvInputDialog *QuickInputBarPage::showPhraseDialog(QPointer<BookLogic> logic, qsizetype index, const QString &phrase)
{
    auto *dialog = new OvInputDialog(phraseHint,
        [logic, index, phrase](OvInputDialog *d, const QString &text) {
            TaskUtils::fireAndForget(
                confirmPhrase(logic, QPointer<OvInputDialog>(d), index, phrase, text), QStringLiteral("quick phrase"));
        },
        index < 0 ? QStringLiteral("新建短语") : QStringLiteral("修改短语"), {.text = index < 0 ? QString() : phrase});
    dialog->setObjectName(QStringLiteral("quickPhraseDialog"));
    TaskUtils::fireAndForget(DialogUtils::showCenterDialog(dialog), QStringLiteral("quick phrase dialog"));
    return dialog;
}

QWidget *QuickInputBarPage::onBuild()
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildSwitches());
    const OvBaseTheme c = colors();
    column->addWidget(new OvText(QStringLiteral("自定义快捷短语"),
        {.fontSize = 15, .color = c.text33, .fontWeight = 700, .margin = QMargins(16, 18, 16, 4)}));
    column->addWidget(new OvText(QStringLiteral("各作品需独立设置，支持点击修改、拖动排序"),
        {.fontSize = 13, .color = c.text99, .margin = QMargins(16, 0, 16, 10)}));
    // The only stretch in the column, so the phrases take the height left under the switches and
    // the captions.
    column->addWidget(buildPhrases(), 1);
    return new OvPage(body, {.header = new OvTitleBar(QStringLiteral("快捷输入栏设置"))});
}

QWidget *QuickInputBarPage::buildSwitches()
{
    auto *switches = new OvObx([](OvObx &obx) -> QWidget * {
        return new OvCard(QString(), false,
            {EditorComposeItems::switchItem(
                 obx, QStringLiteral("显示快捷输入栏"), SettingUtils::isShowQuickInputBar(), true),
                EditorComposeItems::switchItem(obx, QStringLiteral("成对标点"), SettingUtils::isTwinSymbol(), true)});
    });
    switches->setContentsMargins(0, 10, 0, 0);
    return switches;
}

QWidget *QuickInputBarPage::buildPhrases()
{
    const QPointer<QuickInputBarPage> self(this);
    auto *chips = new OvObx([self](OvObx &obx) -> QWidget * {
        // Without the logic there is no list to show, so nothing is built.
        if (!self || !self->m_bookLogic)
            return nullptr;
        auto *flow = new QWidget;
        flow->setObjectName(QStringLiteral("quickPhraseFlow"));
        auto *layout = new OvWrapLayout(12, 12, flow);
        layout->setContentsMargins(14, 16, 14, 16);
        // Watching the list rebuilds all chips on each change, which renews the indices their
        // handlers captured. Updating single chips in place would leave the others with outdated
        // positions.
        const QStringList &phrases = obx.watch(self->m_bookLogic->quickWords().value());
        for (qsizetype i = 0; i < phrases.size(); ++i)
            layout->addWidget(self->buildChip(i, phrases.at(i)));
        layout->addWidget(self->buildAddButton());
        return flow;
    });

    // Outside the rebuilt chips, so a change keeps the scroll position.
    QScrollArea *scroll = EditorSettingControls::transparentScroll(chips);
    scroll->setObjectName(QStringLiteral("quickPhraseScroll"));
    return new OvContainer({.child = scroll, .color = colors().cardFF});
}

QWidget *QuickInputBarPage::buildChip(qsizetype index, const QString &phrase)
{
    const OvBaseTheme c = colors();
    const QPointer<BookLogic> logic = m_bookLogic;
    // The pill, with room above and at the right for the remove mark on its corner.
    const int overhang = removeSize / 2;
    auto *chip = new QWidget;
    chip->setObjectName(QStringLiteral("quickPhraseChip"));
    chip->setProperty("phrase", phrase);
    auto *layout = new QVBoxLayout(chip);
    // Leaves the pill at the bottom left of the chip.
    layout->setContentsMargins(0, overhang, overhang, 0);
    auto *pill = new OvText(phrase,
        {.fontSize = 15,
            .color = c.text33,
            .maxLines = 1,
            .boxHeight = chipHeight,
            .backgroundColor = c.itemBgF4,
            .padding = QMargins(14, 0, 14, 0),
            .alignment = Qt::AlignCenter,
            .borderRadius = chipHeight / 2.0,
            .onTap = [logic, index, phrase] { showPhraseDialog(logic, index, phrase); }});
    pill->setObjectName(QStringLiteral("quickPhrasePill"));
    layout->addWidget(pill);

    auto *remove = new OvContainer({.child = new OvSvg(removeIcon, std::nullopt, removeSize, removeSize),
        .width = removeSize,
        .height = removeSize,
        .onTap = [logic, index, phrase] {
            // The phrase goes with the index, so the logic is told which text is meant and not
            // just which place.
            if (logic)
                TaskUtils::fireAndForget(logic->removeQuickWord(index, phrase), QStringLiteral("quick phrase"));
        }});
    remove->setObjectName(QStringLiteral("quickPhraseRemove"));
    // A child outside the layout, so that it can overlap the pill; it has to be placed by hand.
    remove->setParent(chip);
    // The size must be fixed before the mark is moved, as its position is taken from the chip's
    // width. If removeSize were 20, a pill 80 wide would give a chip 90 wide with the mark from 70
    // to 90, centred on the pill's top right corner.
    chip->setFixedSize(pill->sizeHint() + QSize(overhang, overhang));
    remove->move(chip->width() - removeSize, 0);
    // Above the pill, so that a tap where they overlap removes the phrase instead of opening the
    // dialog.
    remove->raise();

    // The payload is the chip's index and phrase, in the order in which the drop handler below
    // reads them.
    auto *source = new OvDragSource(chip, [index, phrase] {
        return OvDragData{dragKind, QVariantList{QVariant::fromValue(index), phrase}};
    });
    source->setProxyBuilder(&chipProxy);
    auto *target = new OvDropTarget(chip, [](const OvDragData &data) { return data.kind == dragKind; });
    // The chip dropped on supplies the destination: dragging chip 0 with the phrase "A" onto chip
    // 2 calls moveQuickWord(0, "A", 2).
    connect(target, &OvDropTarget::dropped, chip, [logic, index](const OvDragData &data, const QPoint &) {
        const QVariantList dragged = data.value.toList();
        if (logic && dragged.size() == 2)
            TaskUtils::fireAndForget(
                logic->moveQuickWord(dragged.at(0).value<qsizetype>(), dragged.at(1).toString(), index),
                QStringLiteral("quick phrase order"));
    });
    return chip;
}

QWidget *QuickInputBarPage::buildAddButton()
{
    const QPointer<BookLogic> logic = m_bookLogic;
    // The top margin equals the room the chips keep for their remove mark, so the picture lines up
    // with the pills in its row.
    auto *add = new OvContainer({.child = new OvSvg(addPicture, std::nullopt, 60, chipHeight),
        .margin = QMargins(0, removeSize / 2, 0, 0),
        .onTap = [logic] { showPhraseDialog(logic, -1, QString()); }});
    add->setObjectName(QStringLiteral("quickPhraseAdd"));
    return add;
}
