/*
 * Builds the dialogs that switch the app lock on and off, and hands their input to LockUtils.
 * start() shows a new page in a centred dialog; onBuild() puts the fields into a card, the card
 * into a body and the body into a frame, whose confirm action calls confirm(). The typed text
 * lives in controllers owned by the page, not in the fields, so it is there for confirm() and
 * outlasts a rebuild. Failure messages leave the dialog open; success closes it.
 */
#include "pages/lock_page/lock_code_dialogs.h"

#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/utils/task_utils.h"
#include "pages/lock_page/lock_utils.h"
#include "widgets/ov_dialog/dialog_utils.h"
#include "widgets/ov_dialog/ov_dialog.h"
#include "widgets/ov_page/ov_page.h"
#include "widgets/ov_text_field/ov_text_editing_controller.h"
#include "widgets/ov_text_field/ov_text_field.h"
#include "widgets/ov_theme/ov_font_utils.h"
#include "widgets/ov_title_bar/ov_title_bar.h"
#include "widgets/ov_title_bar/ov_title_bar_text_menu.h"
#include "widgets/ov_toast/toast_utils.h"

namespace {

constexpr int dialogWidth = 380;
constexpr int dialogHeight = 560;

// A card of fields on the card colour, 20 px from the left, top and right.
QWidget *buildCard(const OvBaseTheme &c, const QList<QWidget *> &fields)
{
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("lockCodeCard"));
    // The id selector keeps the background and the rounding off the widgets inside the card.
    card->setStyleSheet(
        QStringLiteral("#lockCodeCard { background: %1; border-radius: 12px; }").arg(c.cardFF.name(QColor::HexArgb)));
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (qsizetype i = 0; i < fields.size(); ++i) {
        // Lines go between fields only: two fields get one line, a single field none.
        if (i > 0) {
            auto *line = new QFrame;
            line->setFixedHeight(1);
            line->setStyleSheet(QStringLiteral("background: %1;").arg(c.dividerE8.name(QColor::HexArgb)));
            // The line needs a row of its own to be inset, as the card's layout has no margins;
            // its 20 px match those of buildTextField().
            auto *row = new QWidget;
            auto *rowLayout = new QHBoxLayout(row);
            rowLayout->setContentsMargins(20, 0, 20, 0);
            rowLayout->addWidget(line);
            layout->addWidget(row);
        }
        layout->addWidget(fields.at(i));
    }
    return card;
}

// The dialog frame: the title bar with its back button and "确认", the body scrolling below it.
QWidget *buildFrame(const QString &title, QWidget *body, std::function<void()> onConfirm)
{
    OvTitleBarOptions bar;
    bar.statusStrip = false;
    bar.actions = {new OvTitleBarTextMenu(QStringLiteral("确认"), std::move(onConfirm), false)};
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(body);
    // The page's own colour shows through, in light and dark alike.
    scroll->viewport()->setAutoFillBackground(false);
    // Has to follow setWidget(), which turns the automatic fill on for the widget it is given.
    body->setAutoFillBackground(false);
    OvPageOptions options;
    options.header = new OvTitleBar(title, bar);
    auto *page = new OvPage(scroll, options);
    // The height is fixed here and the width in showDialog(), which makes the dialog 380 by 560
    // whatever the number of fields.
    page->setFixedHeight(dialogHeight);
    return page;
}

// Stacks the card and, unless it is null, the note below it.
QWidget *buildBody(QWidget *card, QWidget *note)
{
    auto *body = new QWidget;
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(10);
    layout->addWidget(card);
    if (note)
        layout->addWidget(note);
    // The scroll area stretches the body to its own height; this takes up the spare space so that
    // the card stays at the top at its natural height.
    layout->addStretch(1);
    return body;
}

// Returns at once, without waiting for the dialog to close; the page acts through its own
// confirm().
void showDialog(QWidget *page)
{
    OvDialogOptions options;
    options.width = dialogWidth;
    // No padding, so the title bar reaches the dialog's edges.
    options.padding = QMarginsF();
    TaskUtils::fireAndForget(
        DialogUtils::showCenterDialog(new OvDialog(page, options)), QStringLiteral("lock code dialog"));
}

} // namespace

// Returns a box with the field inside it, not the field itself. The caller keeps the controller
// and reads the text from there.
QWidget *LockViews::buildTextField(
    const OvBaseTheme &theme, bool autofocus, OvTextEditingController *controller, const QString &hint)
{
    auto *field = new OvTextField(controller);
    field->setObjectName(QStringLiteral("lockCodeField"));
    field->setMaxLines(1);
    field->setMaxLength(LockUtils::passwordLength);
    // The lock screen's keypad enters digits only and its logic checks a code as soon as
    // passwordLength is reached, so a code with other characters or another length could not be
    // typed there.
    field->setInputFilters({OvInputFilters::singleLine(), OvInputFilters::onlyCharacters(QStringLiteral("0123456789")),
        OvInputFilters::maxLength(LockUtils::passwordLength)});
    OvTextStyle style;
    style.fontSize = 17;
    style.fontWeight = 700;
    style.letterSpacing = 2;
    style.color = theme.text33;
    field->setTextStyle(style);
    OvInputDecoration decoration;
    decoration.hintText = hint;
    OvTextStyle hintStyle;
    hintStyle.fontSize = 15;
    hintStyle.fontWeight = 400;
    // The hint is the text colour at 45 % opacity, so it follows the theme.
    QColor hintColor = theme.text33;
    hintColor.setAlphaF(0.45);
    hintStyle.color = hintColor;
    decoration.hintStyle = hintStyle;
    // The card already supplies the ground and the dividers, so the field draws no border or fill,
    // focused or not.
    decoration.borderWidth = 0;
    decoration.borderColor = QColor(Qt::transparent);
    decoration.focusedBorderColor = QColor(Qt::transparent);
    decoration.fillColor = QColor(Qt::transparent);
    field->setDecoration(decoration);
    field->setAutofocus(autofocus);
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(20, 5, 20, 5);
    layout->addWidget(field);
    return box;
}

// The controllers are children of the page and go with it, whereas onBuild() makes new fields
// around them each time it runs.
LockOpenPage::LockOpenPage(QWidget *parent)
    : OvStatefulView(parent)
    , m_password(new OvTextEditingController(QString(), this))
    , m_repeat(new OvTextEditingController(QString(), this))
{
    setObjectName(QStringLiteral("lockOpenPage"));
}

void LockOpenPage::start()
{
    showDialog(new LockOpenPage);
}

// Passes both codes on as typed; comparing them is left to LockUtils::openLock().
void LockOpenPage::confirm()
{
    // The dialog can be closed while the task still runs. The guarded pointer then reads null, so
    // success still shows its toast but closes nothing.
    QPointer<LockOpenPage> self(this);
    TaskUtils::fireAndForget(
        LockUtils::openLock(
            m_password->text(), m_repeat->text(), [](const QString &message) { ToastUtils::show(message); },
            [self] {
                ToastUtils::show(QStringLiteral("设置应用锁成功"));
                if (self)
                    DialogUtils::close(self);
            }),
        QStringLiteral("lock code setting"));
}

QWidget *LockOpenPage::onBuild()
{
    const OvBaseTheme c = colors();
    auto *note = new QLabel(QStringLiteral("注意：不同设备应用锁不互通，需要分别单独设置"));
    note->setFont(OvFontUtils::px(13));
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: %1;").arg(c.text99.name()));
    // Only the first field asks for the focus, so typing starts there.
    auto *card = buildCard(c,
        {LockViews::buildTextField(c, true, m_password, QStringLiteral("请输入密码（4位数字）")),
            LockViews::buildTextField(c, false, m_repeat, QStringLiteral("请再次输入密码（4位数字）"))});
    return buildFrame(QStringLiteral("设置应用锁"), buildBody(card, note), [this] { confirm(); });
}

LockClosePage::LockClosePage(QWidget *parent)
    : OvStatefulView(parent)
    , m_password(new OvTextEditingController(QString(), this))
{
    setObjectName(QStringLiteral("lockClosePage"));
}

void LockClosePage::start()
{
    showDialog(new LockClosePage);
}

void LockClosePage::confirm()
{
    // Guarded for the same reason as in LockOpenPage::confirm().
    QPointer<LockClosePage> self(this);
    TaskUtils::fireAndForget(LockUtils::closeLock(
                                 m_password->text(), [](const QString &message) { ToastUtils::show(message); },
                                 [self] {
                                     ToastUtils::show(QStringLiteral("关闭应用锁成功"));
                                     if (self)
                                         DialogUtils::close(self);
                                 }),
        QStringLiteral("lock code removal"));
}

QWidget *LockClosePage::onBuild()
{
    const OvBaseTheme c = colors();
    auto *card
        = buildCard(c, {LockViews::buildTextField(c, true, m_password, QStringLiteral("请输入原密码（4位数字）"))});
    return buildFrame(QStringLiteral("关闭应用锁"), buildBody(card, nullptr), [this] { confirm(); });
}
