#pragma once

#include <chrono>
#include <functional>

#include <QString>
#include <Qt>

#include <qcoro/qcorotask.h>

#include "core/utils/observable.h"

// When the local tables are reconciled with the server, and one exchange. Everything lives on the GUI thread.
//
// While somebody is signed in and the program is in the foreground, a full exchange runs every 600 s and a
// conditional one (only when something waits to be sent) every 60 s. Going to the background stops both timers
// and runs one conditional exchange; coming back starts them again from zero. One exchange at a time:
// isSyncing() is tested and set with no wait in between.
class SyncUtils final
{
public:
    static constexpr std::chrono::milliseconds defaultFullInterval{600'000};
    static constexpr std::chrono::milliseconds defaultPushInterval{60'000};

    // Something changed locally since the last successful exchange.
    static Observable<bool> &isNeedSync();
    // An exchange is running.
    static Observable<bool> &isSyncing();

    // The need-sync flag, counted only while somebody is signed in.
    static bool getIsNeedSync();

    // Sets the need-sync flag; with syncNow also starts a full exchange without waiting for it (it ends at once
    // while nobody is signed in).
    static void modifySync(bool syncNow);

    // The conditional exchange: runs syncAll when the flag is set or any row carries a sync mark.
    static QCoro::Task<> pushSync(bool showToast);

    // One exchange: local covers uploaded, the changed rows sent with the state of every row, the answer
    // applied. True when it succeeded. Toasts only with showToast. Never throws.
    static QCoro::Task<bool> syncAll(bool showToast);

    // Once, when the main window's logic starts and the database is open: starts the timers when somebody is
    // signed in, follows the program going to the background and back, and sends pending changes on quitting.
    static void init();
    // Stops the timers, then starts both when somebody is signed in.
    static void startSyncService();
    static void stopSyncService();
    static bool isServiceRunning();

    // After a sign-in: one exchange with messages behind a loading dialog, then the timers.
    static QCoro::Task<> loginSuccessSync();

    // The program went to the background (any state but active) or came back.
    static void onApplicationStateChanged(Qt::ApplicationState state);

    // Tests shorten the two periods; the next start uses them.
    static void setIntervals(std::chrono::milliseconds full, std::chrono::milliseconds push);
    // Where the network test comes from (default: NetworkUtils::isConnected); an empty function restores it.
    static void setNetworkCheck(std::function<bool()> check);

    // What the writer is told when an exchange meets chapters whose latest text is not stored yet (names: the
    // chapters' names, each in quotes): deleted elsewhere, the text went to the recycle bin; changed elsewhere,
    // the other text went to the chapter's history.
    static const QString unsavedDeletedTitle;
    static QString unsavedDeletedMessage(const QString &names);
    static const QString unsavedChangedTitle;
    static QString unsavedChangedMessage(const QString &names);

    // How many exchanges have been started since the program began (tests read it).
    static int startedSyncCount();

private:
    SyncUtils() = delete;
};
