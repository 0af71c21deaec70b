/*
 * Shows the bookshelf, or a placeholder when there are no books, with a sign-in tip above the
 * shelf for users who are not logged in. onBuild() chooses these parts from the user, two stored
 * settings and the logic's item list. A change of the list asks for a new build only when it turns
 * empty or stops being empty. The tip's close button opens a dialog, and confirming it stores the
 * time that isTipShown() later compares with the present. A right click that reaches the page
 * opens the shelf's context menu.
 */
#include "desktop/home_page_desktop.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "core/setting/setting_utils.h"
#include "core/user/user_utils.h"
#include "core/utils/task_utils.h"
#include "core/utils/time_utils.h"
#include "pages/home_page/classic_shelf.h"
#include "pages/home_page/grid_shelf.h"
#include "pages/home_page/home_page_logic.h"
#include "pages/home_page/list_shelf.h"
#include "pages/home_page/shelf_context_menu.h"
#include "widgets/ov_container/ov_container.h"
#include "widgets/ov_dialog/ov_confirm_dialog.h"
#include "widgets/ov_flex/ov_flex.h"
#include "widgets/ov_image/ov_image.h"
#include "widgets/ov_svg/ov_svg.h"
#include "widgets/ov_text/ov_text.h"

namespace {

const QString tipText = QStringLiteral("当前为单机模式，数据仅保存在设备本地，建议您登录使用哦！");

// The tip's confirm dialog: "15天内不再提示" stores the moment, then closes.
QCoro::Task<> closeTipFor15Days(QPointer<OvConfirmDialog> dialog)
{
    // The coroutine may be suspended here while the dialog goes away, so it holds a QPointer and
    // checks it afterwards. The time is stored before the dialog closes.
    co_await SettingUtils::loginTipCloseTime().setValue(TimeUtils::now());
    if (dialog)
        dialog->close(true);
}

// A plain box in one colour.
class ColorBox final : public QWidget
{
public:
    ColorBox(QColor color, QWidget *child)
        : m_color(color)
    {
        // Without margins the child covers the whole box, and the colour shows wherever the child
        // paints nothing.
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(child);
    }

protected:
    // The temporary painter lives until the end of the statement, so painting has ended before the
    // handler returns.
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), m_color); }

private:
    QColor m_color;
};

} // namespace

HomePageDesktop::HomePageDesktop(HomePageLogic *logic, QWidget *parent)
    : OvStatefulView(parent)
    , m_logic(logic)
{
    setObjectName(QStringLiteral("homePageDesktop"));
}

bool HomePageDesktop::isTipShown(bool hasLogin, bool shelfEmpty, qint64 now, qint64 closeTime)
{
    // The comparison is strict: when exactly tipQuietMs has passed the tip is still hidden, and it
    // shows from the next millisecond on. A stored time later than now, as after the clock was set
    // back, gives a negative difference and keeps it hidden.
    return !hasLogin && !shelfEmpty && now - closeTime > tipQuietMs;
}

void HomePageDesktop::onInit()
{
    if (!m_logic)
        return;
    // Paired with cancelEventBus() in onDispose().
    m_logic->setEventBus();
    connect(&m_logic->items(), &ObservableBase::changed, this, [this] {
        // Compares with the state of the last build: going from 1 book to 0 rebuilds the page,
        // going from 5 to 6 does not, because the shelf was handed the list itself.
        if (m_logic && m_logic->items().value().isEmpty() != m_builtEmpty)
            markNeedsBuild();
    });
}

void HomePageDesktop::onDispose()
{
    if (m_logic)
        m_logic->cancelEventBus();
}

QWidget *HomePageDesktop::onBuild()
{
    watch(UserUtils::user());
    watch(SettingUtils::loginTipCloseTime().observable());
    watch(SettingUtils::shelfMode().observable());
    // The result is dropped; buildBookShelf() asks for no colours, so this makes the call happen
    // in every build.
    colors();
    // A missing logic counts as an empty shelf. That keeps buildBookShelf(), which uses m_logic
    // unchecked, from being reached without one, and it keeps the tip away too.
    m_builtEmpty = !m_logic || m_logic->items().value().isEmpty();

    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (isTipShown(UserUtils::hasLogin(), m_builtEmpty, TimeUtils::now(), SettingUtils::loginTipCloseTime().getValue()))
        layout->addWidget(buildTipBar());
    layout->addWidget(m_builtEmpty ? buildEmpty() : buildBookShelf(), 1);
    return column;
}

QWidget *HomePageDesktop::buildTipBar()
{
    OvTextOptions textOptions;
    textOptions.fontSize = 13.5;
    // fromRgba() keeps the alpha of the value, which the QColor constructor taking a QRgb ignores.
    textOptions.color = QColor::fromRgba(tipColor);
    textOptions.padding = QMargins(20, 8, 0, 8);
    auto *text = new OvText(tipText, textOptions);
    text->setObjectName(QStringLiteral("homeTipText"));
    // The text takes the free width, which pushes the close box to the right end of the bar.
    OvFlex::setFlex(text, 1);

    auto *close = new OvSvg(QStringLiteral("assets/icons/ic_window_close.svg"), QColor::fromRgba(tipColor), 20, 20);
    close->setObjectName(QStringLiteral("homeTipClose"));
    QPointer<HomePageDesktop> self(this);
    OvContainerOptions boxOptions;
    boxOptions.child = close;
    // The 20 by 20 icon gets 10 on each side, so the area to click is about 40 by 40.
    boxOptions.padding = QMargins(10, 10, 10, 10);
    boxOptions.onTap = [self] {
        if (self)
            self->showTipDialog();
    };
    auto *closeBox = new OvContainer(boxOptions);
    closeBox->setObjectName(QStringLiteral("homeTipCloseBox"));

    auto *row = new OvFlex({text, closeBox});
    auto *bar = new ColorBox(QColor::fromRgba(colors().isDark ? tipBackgroundDark : tipBackground), row);
    bar->setObjectName(QStringLiteral("homeTipBar"));
    return bar;
}

QWidget *HomePageDesktop::buildBookShelf()
{
    ObservableList<ShelfItem> *items = &m_logic->items();
    // Any stored value other than "list" and "classics" falls back to the grid.
    const QString mode = SettingUtils::shelfMode().getValue();
    QWidget *shelf = nullptr;
    if (mode == QLatin1String("list"))
        shelf = new ListShelf(items);
    else if (mode == QLatin1String("classics"))
        shelf = new ClassicShelf(items);
    else
        shelf = new GridShelf(items, 1);
    shelf->setObjectName(QStringLiteral("homeShelf"));
    return shelf;
}

QWidget *HomePageDesktop::buildEmpty()
{
    const OvBaseTheme c = colors();
    auto *picture = new OvImage(QStringLiteral("assets/images/img_empty_bookshelf.png"));
    picture->setFixedSize(120, 120);
    OvTextOptions options;
    options.fontSize = 13;
    options.color = c.textAA;
    options.textAlign = Qt::AlignHCenter;
    auto *text = new OvText(QStringLiteral("您还没有作品哦，开始创作吧～"), options);
    text->setObjectName(QStringLiteral("homeEmptyText"));

    auto *empty = new QWidget;
    empty->setObjectName(QStringLiteral("homeEmpty"));
    auto *layout = new QVBoxLayout(empty);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch(1);
    layout->addWidget(picture, 0, Qt::AlignHCenter);
    layout->addSpacing(20);
    layout->addWidget(text, 0, Qt::AlignHCenter);
    // The two stretches share the free height equally, so these extra 60 below lift the picture
    // and text 30 above the middle.
    layout->addSpacing(60);
    layout->addStretch(1);
    return empty;
}

void HomePageDesktop::showTipDialog()
{
    const QString message = QStringLiteral(
        "为避免因设备【损坏、丢失、系统重装、刷机、恢复出厂设置】等情况造成数据无法找回，强烈建议您【登录使用】！\n\n"
        "如果坚持使用【不登陆单机模式】，请注意【定期备份】您的作品到其他存储设备。");
    OvConfirmDialogOptions options;
    options.confirmButton = QStringLiteral("15天内不再提示");
    auto *dialog = new OvConfirmDialog(
        QStringLiteral("提示"), message,
        [](OvConfirmDialog *d) {
            // The callback cannot wait for the setting to be written, so the coroutine runs on its
            // own and closes the dialog itself. Only this button stores the time; opening the
            // dialog does not silence the tip.
            TaskUtils::fireAndForget(
                closeTipFor15Days(QPointer<OvConfirmDialog>(d)), QStringLiteral("dismiss sign-in tip"));
        },
        options);
    TaskUtils::fireAndForget(dialog->show(), QStringLiteral("sign-in tip dialog"));
}

void HomePageDesktop::mousePressEvent(QMouseEvent *event)
{
    // Presses reach the page only where no book, group or control took them: the shelf's free area.
    if (event->button() == Qt::RightButton) {
        // Remembers that the press began here, so that a release without it does not open the
        // menu.
        m_rightPressed = true;
        event->accept();
        return;
    }
    OvStatefulView::mousePressEvent(event);
}

void HomePageDesktop::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton && m_rightPressed) {
        // Cleared before the position is checked, so a release outside ends the click as well. Qt
        // sends the release to the widget that took the press even when the pointer has left it,
        // hence the check against rect().
        m_rightPressed = false;
        event->accept();
        if (rect().contains(event->position().toPoint()))
            ShelfContextMenu::show(this, event->globalPosition().toPoint());
        return;
    }
    OvStatefulView::mouseReleaseEvent(event);
}
