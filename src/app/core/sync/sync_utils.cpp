#include "core/sync/sync_utils.h"

#include "core/utils/task_utils.h"

namespace {

int s_started = 0;

} // namespace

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
    // TODO: and a user is signed in, once there is a signed-in user.
    return false;
}

void SyncUtils::modifySync(bool syncNow)
{
    isNeedSync().set(true);
    if (syncNow)
        TaskUtils::fireAndForget(syncAll(false), QStringLiteral("sync"));
}

QCoro::Task<bool> SyncUtils::syncAll(bool showToast)
{
    Q_UNUSED(showToast)
    ++s_started;
    if (isSyncing().value())
        co_return false;
    // TODO: the exchange itself; until there is a signed-in user every run stops at the sign-in guard.
    co_return false;
}

int SyncUtils::startedSyncCount()
{
    return s_started;
}
