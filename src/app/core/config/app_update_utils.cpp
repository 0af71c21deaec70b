/*
 * Checks for a newer version, downloads its file, verifies the digest and opens it. A check resets
 * the shared state and hands the answer to the installed dialog opener; the confirm button then
 * acts on the status, which moves from Ready to Downloading and on to Success or Fail. The file's
 * path is published only after the digest matches, and opening depends on it. The state is
 * unguarded static data, so calls belong on the interface thread.
 */
#include "core/config/app_update_utils.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTimer>
#include <QUrl>

#include "core/config/app_utils.h"
#include "core/http/api.h"
#include "core/http/http.h"
#include "core/http/urls.h"
#include "core/ui/ui_bridge.h"
#include "core/utils/task_utils.h"

namespace {

Q_LOGGING_CATEGORY(lcUpdate, "plumeo.update")

QString s_installFilePath;
// Bumped by every check, so the late "success" of an earlier download does not overwrite the fresh state.
int s_round = 0;
// One download at a time: a check or a tap while one runs leaves it alone.
bool s_downloading = false;
// May be empty, in which case check only logs a newer version.
std::function<void(const AppUpdateBean &)> s_dialogOpener;
std::function<bool(const QString &)> s_opener;

// Gives lower-case hexadecimal, or an empty string when the file cannot be read. As download
// insists on a non-empty expected digest, a read failure counts as a mismatch.
QString fileMd5(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Md5);
    if (!hash.addData(&file))
        return QString();
    return QString::fromLatin1(hash.result().toHex());
}

// Creates the file empty, replacing an older one and creating the missing folders.
bool createEmptyFile(const QString &path)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

} // namespace

Observable<bool> &AppUpdateUtils::needUpdateApp()
{
    static Observable<bool> s_value(false);
    return s_value;
}

Observable<DownloadStatus> &AppUpdateUtils::status()
{
    static Observable<DownloadStatus> s_value(DownloadStatus::Ready);
    return s_value;
}

Observable<double> &AppUpdateUtils::progress()
{
    static Observable<double> s_value(0.0);
    return s_value;
}

QString AppUpdateUtils::installFilePath()
{
    return s_installFilePath;
}

QCoro::Task<> AppUpdateUtils::check(bool showResult)
{
    // A running download keeps its state; the dialog opened again shows it.
    if (!s_downloading) {
        // Raised only outside a download, so a running one still finds its own round number when
        // it finishes.
        ++s_round;
        status().set(DownloadStatus::Ready);
        progress().set(0.0);
        s_installFilePath.clear();
    }
    const Result<AppUpdateBean> result = co_await Api::checkAppUpdate(AppUtils::appVersion());
    if (!result.isSuccess()) {
        if (showResult)
            UiBridge::toast(result.msg);
        co_return;
    }
    // Refers into result, so a dialog opener that needs the bean after its call returns must copy
    // it.
    const AppUpdateBean &bean = *result.data;
    needUpdateApp().set(bean.needUpdate);
    if (!showResult)
        co_return;
    if (bean.needUpdate) {
        if (s_dialogOpener)
            s_dialogOpener(bean);
        else
            qCInfo(lcUpdate).noquote() << "newer version" << bean.version << "and no update dialog installed";
    } else {
        UiBridge::toast(QStringLiteral("当前已是最新版本"));
    }
}

QString AppUpdateUtils::getConfirmText()
{
    switch (status().value()) {
    case DownloadStatus::Ready:
        return QStringLiteral("开始下载");
    case DownloadStatus::Downloading:
        return QStringLiteral("下载中");
    case DownloadStatus::Success:
        return QStringLiteral("安装");
    case DownloadStatus::Fail:
        break;
    }
    // Fail leaves the switch and ends here, offering another attempt.
    return QStringLiteral("重新下载");
}

QCoro::Task<> AppUpdateUtils::onTapConfirmButton(AppUpdateBean bean)
{
    switch (status().value()) {
    case DownloadStatus::Ready:
    case DownloadStatus::Fail:
        // Fail is handled like Ready: the download starts again from an empty file.
        co_await download(std::move(bean));
        break;
    case DownloadStatus::Downloading:
        UiBridge::toast(QStringLiteral("正在下载，请您耐心等待!"));
        break;
    case DownloadStatus::Success:
        // Opens the file already downloaded, without fetching it again.
        startInstall();
        break;
    }
}

QCoro::Task<> AppUpdateUtils::download(AppUpdateBean bean)
{
    if (s_downloading) {
        UiBridge::toast(QStringLiteral("正在下载，请您耐心等待!"));
        co_return;
    }
    // No await lies between the test above and this line, so a second call on the same thread
    // cannot slip in.
    s_downloading = true;
    // Clears the flag on every way out, exceptions included; otherwise one failure would block
    // later downloads.
    const auto finished = qScopeGuard([] { s_downloading = false; });
    status().set(DownloadStatus::Downloading);
    progress().set(0.0);
    const QString path = targetPathFor(bean.url);
    qCInfo(lcUpdate).noquote() << QStringLiteral("下载文件路径：") + path;
    const QUrl url(bean.url);
    // Lower-cased because fileMd5 yields lower-case digits and the comparison is exact.
    const QString expected = bean.md5.trimmed().toLower();

    // The checks run in order and stop at the first failure, so a missing digest or a refused
    // address leaves an older file at the path untouched.
    QString failure;
    if (expected.isEmpty())
        failure = QStringLiteral("no digest in the update answer");
    else if (!Urls::isSecureOrLoopback(url))
        failure = QStringLiteral("refused address %1").arg(url.toDisplayString(QUrl::RemoveQuery));
    else if (!createEmptyFile(path))
        failure = QStringLiteral("cannot create %1").arg(path);
    if (failure.isEmpty()) {
        const Result<QString> result = co_await Http::download(
            [](qint64 received, qint64 total) {
                // An unknown total would mean dividing by zero, so progress then stays where it
                // is. With 5 of 20 bytes received it becomes 0.25.
                if (total > 0)
                    progress().set(double(received) / double(total));
            },
            path, url);
        if (!result.isSuccess()) {
            failure = result.msg;
        } else {
            // Hashing reads the whole file, so it runs on the pool to keep the interface
            // responsive.
            const QString actual = co_await TaskUtils::onPool([path] { return fileMd5(path); });
            if (actual != expected)
                failure = QStringLiteral("digest mismatch");
        }
        // A partial or wrong file is never left for the next start to find.
        if (!failure.isEmpty() && !QFile::remove(path) && QFile::exists(path))
            qCWarning(lcUpdate).noquote() << "cannot remove the failed download" << path;
    }
    if (!failure.isEmpty()) {
        // The precise reason goes to the log only; the user sees a general text.
        qCWarning(lcUpdate).noquote() << "update download failed:" << failure;
        status().set(DownloadStatus::Fail);
        UiBridge::toast(QStringLiteral("下载失败"));
        co_return;
    }
    // Must be set before startInstall, which reads it.
    s_installFilePath = path;
    startInstall();
    // The status turns to Success a second after the file is opened. If a check raises s_round
    // from 3 to 4 in that second, the captured 3 no longer matches and the fresh Ready state
    // stays.
    QTimer::singleShot(1000, &status(), [round = s_round] {
        if (round == s_round)
            status().set(DownloadStatus::Success);
    });
}

void AppUpdateUtils::startInstall()
{
    // The path is empty until a download succeeds and again after a check has reset the state.
    if (s_installFilePath.isEmpty()) {
        UiBridge::toast(QStringLiteral("安装文件不存在，请重启软件后重试"));
        return;
    }
    UiBridge::toast(QStringLiteral("开始安装"));
    // A failed opening is only logged; the status does not change, so the button can try again.
    const bool opened
        = s_opener ? s_opener(s_installFilePath) : QDesktopServices::openUrl(QUrl::fromLocalFile(s_installFilePath));
    if (!opened)
        qCWarning(lcUpdate).noquote() << "no handler opened" << s_installFilePath;
}

QString AppUpdateUtils::targetPathFor(const QString &url)
{
    // The address's own extension, when it has one made of letters and digits; anything else (a path, a
    // query) never reaches the file name.
    const QString path = QUrl(url).path();
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    // Only the part after the last dot counts: "app.tar.gz" leads to "updateFile.gz", and "app" to
    // plain "updateFile".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot < 0 ? QString() : name.mid(dot + 1);
    // At least one character is required, so a name ending in a dot gets no extension either.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]{1,16}$"));
    const QString fileName
        = plain.match(extension).hasMatch() ? QStringLiteral("updateFile.") + extension : QStringLiteral("updateFile");
    // The name is fixed for each extension, so a new download replaces the earlier file instead of
    // adding another.
    return QDir(QDir::tempPath()).filePath(QCoreApplication::applicationName() + QLatin1Char('/') + fileName);
}

void AppUpdateUtils::setDialogOpener(std::function<void(const AppUpdateBean &)> opener)
{
    s_dialogOpener = std::move(opener);
}

void AppUpdateUtils::setFileOpener(std::function<bool(const QString &)> opener)
{
    s_opener = std::move(opener);
}
