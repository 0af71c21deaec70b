#pragma once

#include <qcoro/qcorotask.h>

#include "core/utils/observable.h"

// When the local tables are reconciled with the server. Lives on the GUI thread.
class SyncUtils final
{
public:
    // Something changed locally since the last successful exchange.
    static Observable<bool> &isNeedSync();
    // An exchange is running.
    static Observable<bool> &isSyncing();

    // The need-sync flag, counted only while somebody is signed in.
    static bool getIsNeedSync();

    // Sets the need-sync flag; with syncNow also starts a full exchange without waiting for it.
    static void modifySync(bool syncNow);

    // One exchange; true when it succeeded. Nobody can sign in yet, so it ends at the sign-in guard.
    static QCoro::Task<bool> syncAll(bool showToast);

    // How many exchanges have been started since the program began (tests read it).
    static int startedSyncCount();

private:
    SyncUtils() = delete;
};
