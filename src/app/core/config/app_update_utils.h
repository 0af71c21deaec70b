#pragma once

#include <functional>

#include <QString>

#include <qcoro/qcorotask.h>

#include "core/beans/app_update_bean.h"
#include "core/enums/download_status.h"
#include "core/utils/observable.h"

// The update check and the download of the new version. Everything runs on the interface thread.
class AppUpdateUtils final
{
public:
    // A newer version exists.
    static Observable<bool> &needUpdateApp();
    static Observable<DownloadStatus> &status();
    // Share of the download received, 0 to 1.
    static Observable<double> &progress();
    // The completely downloaded and verified file; empty until then.
    static QString installFilePath();

    // Asks the server for the newest version. With showResult the outcome is shown (the dialog, "当前已是最新
    // 版本" or the failure text); without it only needUpdateApp changes. Outside a download the download state
    // starts afresh.
    static QCoro::Task<> check(bool showResult);

    // The confirm button's text for the current status.
    static QString getConfirmText();
    static QCoro::Task<> onTapConfirmButton(AppUpdateBean bean);

    // Downloads the file (https only, or loopback), checks its digest and opens it. Any failure (transfer,
    // digest) deletes the file and counts as failed. One download at a time: while one runs, another call only
    // asks for patience and a check leaves its state alone, so the installer opens once.
    static QCoro::Task<> download(AppUpdateBean bean);
    // Opens the downloaded file with the desktop's default handler.
    static void startInstall();

    // Where the download of that address goes: "updateFile." and the address's extension inside the
    // application's temporary folder.
    static QString targetPathFor(const QString &url);

    // Opens the update dialog for the bean (its buttons call back into this class). The widget layer installs
    // it at start-up; without one a newer version is only logged.
    static void setDialogOpener(std::function<void(const AppUpdateBean &bean)> opener);
    // Replaces the opening of the downloaded file (tests); an empty function restores the default handler.
    static void setFileOpener(std::function<bool(const QString &path)> opener);

private:
    AppUpdateUtils() = delete;
};
