#include "pages/start_page/start_page.h"

#include <chrono>

#include <QLoggingCategory>
#include <QTimer>

#include <qcoro/qcorotimer.h>

#include "core/config/app_utils.h"
#include "core/config/device_utils.h"
#include "core/database/app_db.h"
#include "core/helper/article_rescue.h"
#include "core/services/keyboard_utils.h"
#include "core/setting/sp_utils.h"
#include "core/ui/ui_bridge.h"
#include "core/utils/task_utils.h"
#include "desktop/agreement_utils.h"
#include "desktop/main_page_desktop.h"
#include "widgets/ov_page/ov_page.h"

namespace {

Q_LOGGING_CATEGORY(lcStart, "plumeo.start")

} // namespace

StartPage::StartPage(QWidget *parent)
    : OvStatefulView(parent)
{
    setObjectName(QStringLiteral("startPage"));
}

QWidget *StartPage::onBuild()
{
    OvPage::Options options;
    options.backgroundColor = colors().cardFF;
    return new OvPage(new QWidget, options);
}

void StartPage::onInit()
{
    // On the next turn: the page's own route must be in place before the steps replace the routes.
    QTimer::singleShot(
        0, this, [this] { TaskUtils::fireAndForget(start(QPointer<StartPage>(this)), QStringLiteral("start page")); });
}

QCoro::Task<> StartPage::start(QPointer<StartPage> page)
{
    // Texts that the last run could not store before it had to end are in files: the writer learns where first,
    // whatever the database does next.
    if (const QStringList rescued = ArticleRescue::takeUntold(); !rescued.isEmpty()) {
        co_await UiBridge::instance().showMessage(
            ArticleRescue::noticeTitle, ArticleRescue::noticeText(rescued), QStringLiteral("知道了"), false);
        if (!page)
            co_return;
    }
    // After a restart of the screen tree the database is already open.
    if (!AppDb::isOpen()) {
        QString failure;
        try {
            co_await AppDb::open();
        } catch (const DbError &e) {
            qCWarning(lcStart).noquote() << "the database cannot be opened:" << e.what();
            failure = e.userMessage();
        }
        if (!failure.isEmpty()) {
            if (page)
                co_await UiBridge::instance().showMessage(
                    QStringLiteral("无法打开数据库"), failure, QStringLiteral("确定"), false);
            co_return;
        }
    }
    if (!page)
        co_return;
    // A damaged preference file was set aside: the writer learns why every setting (the consent too) is back at
    // its default before being asked again.
    if (const QString notice = SpUtils::takeStartNotice(); !notice.isEmpty()) {
        co_await UiBridge::instance().showMessage(
            QStringLiteral("设置已重置"), notice, QStringLiteral("知道了"), false);
        if (!page)
            co_return;
    }
    AgreementUtils::check([page] { TaskUtils::fireAndForget(onAgree(page), QStringLiteral("start after consent")); },
        [page] { TaskUtils::fireAndForget(onRefuse(page), QStringLiteral("refused consent")); });
}

QCoro::Task<> StartPage::onAgree(QPointer<StartPage> page)
{
    DeviceUtils::init();
    AppUtils::init();
    KeyboardUtils::init();
    if (!page)
        co_return;
    co_await MainPageDesktop::start();
}

QCoro::Task<> StartPage::onRefuse(QPointer<StartPage> page)
{
    UiBridge::toast(QStringLiteral("拒绝"));
    co_await QCoro::sleepFor(std::chrono::milliseconds(refuseQuitDelayMs));
    if (!page)
        co_return;
    co_await AppUtils::exitApp(false);
}
