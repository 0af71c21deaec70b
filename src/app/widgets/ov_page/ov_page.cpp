/*
 * Assembles a page from header, body, footer and a navigation bar filler in one column, and ties
 * it to the route it stands in. Once it finds its route it subscribes to the route observer, so
 * the system bars are applied again when it is uncovered, and it may add a guard for back
 * requests. That guard never lets the route go: it shows a hint or starts quitting the program.
 * The time of the last hint is shared by all pages.
 */
#include "widgets/ov_page/ov_page.h"

#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include "core/config/app_utils.h"
#include "core/services/bar_utils.h"
#include "core/services/keyboard_utils.h"
#include "core/services/orientation_utils.h"
#include "core/utils/task_utils.h"
#include "core/utils/time_utils.h"
#include "widgets/ov_navigator/app.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_toast/toast_utils.h"
#include "widgets/ov_view/ov_obx.h"

namespace {

qint64 &lastHint()
{
    static qint64 time = 0;
    return time;
}

constexpr int keyboardSettleMs = 300;

} // namespace

OvPage::OvPage(QWidget *body, Options options, QWidget *parent)
    : OvStatefulView(parent)
    , m_header(options.header)
    , m_body(body)
    , m_footer(options.footer)
    , m_options(options)
{
    // Held by this page from the start, so that nothing given to it is left without an owner.
    for (QWidget *w : {m_header.data(), m_body.data(), m_footer.data()}) {
        // Each part is optional, and the QPointer turns null if a part is destroyed before
        // onBuild() uses it.
        if (w)
            w->setParent(this);
    }
    // The QPointers are the only references from here on; plain copies left in the options could
    // outlive the widgets.
    m_options.header = nullptr;
    m_options.footer = nullptr;
}

OvPage::~OvPage() = default;

QWidget *OvPage::onBuild()
{
    auto *scaffold = new QWidget;
    auto *column = new QVBoxLayout(scaffold);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const auto addAligned = [column](QWidget *w) {
        // An empty alignment lets the widget fill the column's width, while AlignLeft holds it at
        // its own width.
        const bool expands = w->sizePolicy().expandingDirections() & Qt::Horizontal;
        column->addWidget(w, 0, expands ? Qt::Alignment() : Qt::AlignLeft);
    };
    if (m_header)
        addAligned(m_header);
    if (m_body)
        column->addWidget(m_body, 1);
    if (m_footer)
        addAligned(m_footer);
    if (!m_options.fitNavBar) {
        column->addWidget(new OvObx([](OvObx &obx) -> QWidget * {
            // The orientation itself is not used. The height and colour are read afresh each time
            // this builder runs.
            obx.watch(OrientationUtils::orientation());
            auto *filler = new QWidget;
            filler->setObjectName(QStringLiteral("ovNavBarFiller"));
            filler->setFixedHeight(int(BarUtils::getNavBarHeightSmall()));
            filler->setAutoFillBackground(true);
            QPalette p = filler->palette();
            p.setColor(QPalette::Window, obx.colors().cardFF);
            filler->setPalette(p);
            return filler;
        }));
    }
    // An absent option counts as true. The margin belongs to the whole column, so with a keyboard
    // height of 300 the footer and filler also end 300 above the bottom.
    if (m_options.resizeToAvoidBottomInset.value_or(true))
        column->setContentsMargins(0, 0, 0, int(watch(KeyboardUtils::height())));
    return scaffold;
}

void OvPage::onInit()
{
    applySystemBars();
}

void OvPage::didChangeDependencies()
{
    if (OvRoute *route = OvNavigator::routeOf(this)) {
        App::routeObserver().subscribe(this, route);
        // The flag keeps the guard single however often this method runs; subscribe() already
        // ignores repeats. The page is passed as the guard's owner, so the route skips the guard
        // once the page is gone.
        if (m_options.doubleBackExitApp && !m_guardAdded) {
            m_guardAdded = true;
            route->addWillPop(this, [this] { return handleBackRequest(); });
        }
    }
}

void OvPage::onDispose()
{
    // The RouteAware destructor does this too, but a removed route is deleted later, and until
    // then the page could still be called.
    App::routeObserver().unsubscribe(this);
}

void OvPage::didPopNext()
{
    if (!KeyboardUtils::isShow()) {
        applySystemBars();
        return;
    }
    // With the keyboard still showing, the bars wait for keyboardSettleMs. The page is the timer's
    // context, so nothing runs if it is destroyed first.
    QTimer::singleShot(keyboardSettleMs, this, [this] { applySystemBars(); });
}

void OvPage::applySystemBars()
{
    if (m_options.sysBarController)
        m_options.sysBarController->setSystemBars();
    else
        SysBarController::setDefaultSystemBars();
}

bool OvPage::handleBackRequest()
{
    if (!m_options.doubleBackExitApp)
        return true;
    const qint64 now = TimeUtils::now();
    // After a hint at 10,000, a request at 11,200 is 1,200 later and quits; one at 11,500 is
    // exactly 1,500 later and only gives a new hint.
    if (now - lastHint() >= doubleBackMs) {
        lastHint() = now;
        ToastUtils::show(QStringLiteral("再按一次退出"));
    } else {
        // Pending changes are sent first when someone is signed in.
        TaskUtils::fireAndForget(AppUtils::exitApp(true), QStringLiteral("quit after the second back"));
    }
    // Refused in both cases: quitting goes through exitApp(), not through removing the route.
    return false;
}

qint64 OvPage::lastHintTime()
{
    return lastHint();
}

void OvPage::resetLastHintTime()
{
    lastHint() = 0;
}

void OvPage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_options.backgroundColor.value_or(colors().pageF7));
}
