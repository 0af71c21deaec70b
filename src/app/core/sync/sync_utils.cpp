#include "core/sync/sync_utils.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QTimer>

#include "core/config/app_utils.h"
#include "core/config/network_utils.h"
#include "core/database/db_error.h"
#include "core/event/event_bus_utils.h"
#include "core/helper/article_save_queue.h"
#include "core/helper/article_save_status.h"
#include "core/helper/article_unsaved.h"
#include "core/helper/recycle_helper.h"
#include "core/http/api.h"
#include "core/sync/cover_sync.h"
#include "core/sync/sync_helper.h"
#include "core/sync/sync_table_data.h"
#include "core/ui/ui_bridge.h"
#include "core/user/user_utils.h"
#include "core/utils/task_utils.h"

namespace {

Q_LOGGING_CATEGORY(lcSync, "plumeo.sync")

int s_started = 0;
// Counts every change reported through modifySync, so an exchange can tell whether one came in while it ran.
quint64 s_changes = 0;
bool s_initialised = false;
bool s_inBackground = false;
std::chrono::milliseconds s_fullInterval = SyncUtils::defaultFullInterval;
std::chrono::milliseconds s_pushInterval = SyncUtils::defaultPushInterval;
std::function<bool()> s_networkCheck;

// The two periodic timers, owned by one object that lives as long as the program.
struct SyncTimers
{
    QObject owner;
    QTimer *full = nullptr;
    QTimer *push = nullptr;

    SyncTimers()
    {
        full = new QTimer(&owner);
        push = new QTimer(&owner);
        QObject::connect(full, &QTimer::timeout, &owner,
            [] { TaskUtils::fireAndForget(SyncUtils::syncAll(false), QStringLiteral("periodic sync")); });
        QObject::connect(push, &QTimer::timeout, &owner,
            [] { TaskUtils::fireAndForget(SyncUtils::pushSync(false), QStringLiteral("periodic push")); });
    }
};

SyncTimers &timers()
{
    static SyncTimers s_timers;
    return s_timers;
}

bool networkAvailable()
{
    return s_networkCheck ? s_networkCheck() : NetworkUtils::isConnected();
}

QString describe(const std::exception &e)
{
    if (const auto *db = dynamic_cast<const DbError *>(&e))
        return db->userMessage();
    return QString::fromUtf8(e.what());
}

Parser<SyncTableData> answerParser()
{
    return [](const QJsonValue &data) -> std::optional<SyncTableData> {
        if (!data.isObject())
            throw RowFormatError("sync answer: data is not an object");
        return SyncTableData::fromJson(data.toObject());
    };
}

void toastIf(bool showToast, const QString &text)
{
    if (showToast)
        UiBridge::toast(text);
}

// Sends pending changes behind a loading dialog before the program quits.
QCoro::Task<> syncBeforeExit()
{
    if (!UserUtils::hasLogin() || !SyncUtils::isNeedSync().value())
        co_return;
    const auto loading = UiBridge::instance().showLoading(QStringLiteral("退出程序同步数据……"), false);
    co_await SyncUtils::pushSync(true);
    loading->dismiss();
}

struct Exchanged
{
    bool succeeded = false;
    QStringList unsavedInBin;
};

QString quotedNames(const QList<Article> &rows)
{
    QStringList names;
    for (const Article &row : rows)
        names << row.name;
    return ArticleSaveStatus::quotedNames(names);
}

void showUnsavedMessage(const QString &title, const QString &message, const QString &what)
{
    TaskUtils::fireAndForget(UiBridge::instance().showMessage(title, message, QStringLiteral("知道了"), true), what);
}

// The writer's latest texts that the answer met before they could be stored: those of deleted chapters are in the
// recycle bin now, and the queue lets them go; another device's text met by one is a snapshot. Both are told.
void tellUnsaved(const SyncHelper::Applied &applied)
{
    for (const Article &row : applied.unsavedInBin)
        ArticleSaveQueue::discard(row.id);
    if (!applied.unsavedInBin.isEmpty()) {
        qCInfo(lcSync) << applied.unsavedInBin.size() << "unsaved texts of articles deleted elsewhere went to the bin";
        showUnsavedMessage(SyncUtils::unsavedDeletedTitle,
            SyncUtils::unsavedDeletedMessage(quotedNames(applied.unsavedInBin)),
            QStringLiteral("message of unsaved chapters deleted elsewhere"));
    }
    if (!applied.unsavedMet.isEmpty()) {
        qCInfo(lcSync) << applied.unsavedMet.size() << "unsaved texts met a text of another device";
        showUnsavedMessage(SyncUtils::unsavedChangedTitle,
            SyncUtils::unsavedChangedMessage(quotedNames(applied.unsavedMet)),
            QStringLiteral("message of unsaved chapters changed elsewhere"));
    }
}

// The part of one exchange after the guards; isSyncing() is set. Succeeded when it did; not when the exchange
// failed or was left because who is signed in changed while it waited.
QCoro::Task<Exchanged> exchange(bool showToast)
{
    const quint64 session = UserUtils::session();
    const quint64 changesBefore = s_changes;
    const auto stillSameUser = [session] { return UserUtils::hasLogin() && UserUtils::session() == session; };

    if (!co_await CoverSync::uploadLocalCovers(showToast, session))
        co_return Exchanged();
    if (!stillSameUser())
        co_return Exchanged();

    const SyncRequest request = co_await SyncHelper::collect();
    if (!stillSameUser())
        co_return Exchanged();

    const Result<SyncTableData> result = co_await Api::syncAll<SyncTableData>(request.message.toJson(), answerParser());
    // An answer for an account that has signed out (or been replaced) writes nothing.
    if (!stillSameUser()) {
        qCInfo(lcSync) << "answer dropped: the signed-in user changed during the exchange";
        co_return Exchanged();
    }
    if (!result.isSuccess()) {
        qCWarning(lcSync).noquote() << "exchange failed:" << result.code << result.msg;
        toastIf(showToast, QStringLiteral("同步失败：") + result.msg);
        co_return Exchanged();
    }

    // Issued with no wait after the check above, so a sign-out issued later empties the tables after it. The
    // texts whose saves failed meet the answer as they are now, in the job that applies it.
    const SyncHelper::Applied applied
        = co_await SyncHelper::applyExchange(request.sent, *result.data, ArticleUnsaved::all());
    if (applied.keptInBin > 0)
        qCInfo(lcSync) << applied.keptInBin
                       << "articles deleted by the server kept their local text in the recycle bin";
    tellUnsaved(applied);

    toastIf(showToast, QStringLiteral("同步成功"));
    // The kept texts are new bin rows that the server has not seen yet.
    if (s_changes == changesBefore && applied.keptInBin == 0)
        SyncUtils::isNeedSync().set(false);
    Exchanged exchanged{true, {}};
    for (const Article &row : applied.unsavedInBin)
        exchanged.unsavedInBin << row.id;
    co_return exchanged;
}

// The stored user is read asynchronously at start; the timers wait for it.
QCoro::Task<> startWhenUserLoaded()
{
    co_await UserUtils::load();
    if (!s_inBackground)
        SyncUtils::startSyncService();
}

} // namespace

const QString SyncUtils::unsavedDeletedTitle = QStringLiteral("章节已在其他设备上删除");
const QString SyncUtils::unsavedChangedTitle = QStringLiteral("章节在其他设备上有修改");

QString SyncUtils::unsavedDeletedMessage(const QString &names)
{
    return QStringLiteral("%1已在其他设备上删除。这里尚未保存的最新文字已放入回收站，可从回收站恢复。").arg(names);
}

QString SyncUtils::unsavedChangedMessage(const QString &names)
{
    return QStringLiteral("%1在其他设备上也有修改：那边的版本已存入本章的历史版本，这里保留并保存你最新输入的文字。")
        .arg(names);
}

Observable<bool> &SyncUtils::isNeedSync()
{
    static Observable<bool> s_value(false);
    return s_value;
}

Observable<bool> &SyncUtils::isSyncing()
{
    static Observable<bool> s_value(false);
    return s_value;
}

bool SyncUtils::getIsNeedSync()
{
    return isNeedSync().value() && UserUtils::hasLogin();
}

void SyncUtils::modifySync(bool syncNow)
{
    ++s_changes;
    isNeedSync().set(true);
    if (syncNow)
        TaskUtils::fireAndForget(syncAll(false), QStringLiteral("sync"));
}

QCoro::Task<> SyncUtils::pushSync(bool showToast)
{
    if (getIsNeedSync() || co_await SyncHelper::checkDbNeedPush())
        co_await syncAll(showToast);
}

QCoro::Task<bool> SyncUtils::syncAll(bool showToast)
{
    ++s_started;
    if (isSyncing().value()) {
        toastIf(showToast, QStringLiteral("正在同步中"));
        co_return false;
    }
    if (!UserUtils::hasLogin()) {
        toastIf(showToast, QStringLiteral("请先登录"));
        co_return false;
    }
    isSyncing().set(true);
    if (!networkAvailable()) {
        toastIf(showToast, QStringLiteral("同步失败：无网络连接"));
        isSyncing().set(false);
        co_return false;
    }

    Exchanged exchanged;
    try {
        exchanged = co_await exchange(showToast);
    } catch (const std::exception &e) {
        qCWarning(lcSync).noquote() << "exchange failed:" << e.what();
        toastIf(showToast, QStringLiteral("同步失败：") + describe(e));
    } catch (...) {
        qCWarning(lcSync) << "exchange failed with an unknown error";
        toastIf(showToast, QStringLiteral("同步失败：未知错误"));
    }
    isSyncing().set(false);
    if (exchanged.succeeded) {
        EventBusUtils::fire(EventSyncSuccess{exchanged.unsavedInBin});
        RecycleHelper::refreshPage();
    }
    co_return exchanged.succeeded;
}

void SyncUtils::init()
{
    if (!s_initialised) {
        s_initialised = true;
        if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
            QObject::connect(
                app, &QGuiApplication::applicationStateChanged, &timers().owner, &SyncUtils::onApplicationStateChanged);
        }
        AppUtils::setSyncBeforeExit(&syncBeforeExit);
    }
    TaskUtils::fireAndForget(startWhenUserLoaded(), QStringLiteral("sync service start"));
}

void SyncUtils::startSyncService()
{
    stopSyncService();
    if (!UserUtils::hasLogin())
        return;
    SyncTimers &t = timers();
    t.full->start(s_fullInterval);
    t.push->start(s_pushInterval);
}

void SyncUtils::stopSyncService()
{
    SyncTimers &t = timers();
    t.full->stop();
    t.push->stop();
}

bool SyncUtils::isServiceRunning()
{
    return timers().full->isActive() || timers().push->isActive();
}

QCoro::Task<> SyncUtils::loginSuccessSync()
{
    {
        const auto loading = UiBridge::instance().showLoading(QStringLiteral("数据同步中…"), false);
        co_await syncAll(true);
        loading->dismiss();
    }
    if (!s_inBackground)
        startSyncService();
}

void SyncUtils::onApplicationStateChanged(Qt::ApplicationState state)
{
    if (state == Qt::ApplicationActive) {
        s_inBackground = false;
        startSyncService();
        return;
    }
    if (s_inBackground)
        return;
    s_inBackground = true;
    stopSyncService();
    TaskUtils::fireAndForget(pushSync(false), QStringLiteral("sync on going to the background"));
}

void SyncUtils::setIntervals(std::chrono::milliseconds full, std::chrono::milliseconds push)
{
    s_fullInterval = full;
    s_pushInterval = push;
}

void SyncUtils::setNetworkCheck(std::function<bool()> check)
{
    s_networkCheck = std::move(check);
}

int SyncUtils::startedSyncCount()
{
    return s_started;
}
