/*
 * Shares files and pictures, and saves pictures, in coroutines that report failures by toast.
 * shareTxtFile() writes a file and continues into shareFile(), which meets shareScreenshot() in
 * shareItems(), where the share service is looked up; saveScreenshot() goes to the photo library
 * instead. The picture operations show a loading dialog from before the capture until after the
 * result toast.
 */
#include "core/utils/share_utils.h"

#include <QFileInfo>
#include <QLoggingCategory>

#include "core/ui/ui_bridge.h"
#include "core/utils/file_utils.h"
#include "core/utils/path_utils.h"
#include "core/utils/screenshot_source.h"
#include "platform/platform_services.h"
#include "platform/share_service.h"

namespace {

Q_LOGGING_CATEGORY(lcShare, "plumeo.share")

const QString capturing = QStringLiteral("正在生成图片…");

// Takes its arguments by value because the coroutine frame then holds its own copies across a
// suspension, where references could dangle. A missing service becomes an exception, so the
// callers' handlers show it like a failed share.
QCoro::Task<> shareItems(QList<ShareItem> items, QString text)
{
    const std::shared_ptr<ShareService> service = PlatformServices::get<ShareService>();
    if (!service)
        throw std::runtime_error("没有可用的分享方式");
    co_await service->share(std::move(items), std::move(text));
}

} // namespace

QCoro::Task<> ShareUtils::shareTxtFile(QString name, QString text)
{
    const QString path = FileUtils::saveTxtFile(PathUtils::tempDir(), name, text);
    // An empty path counts as a failed write, so nothing is shared.
    if (path.isEmpty()) {
        UiBridge::toast(QStringLiteral("分享失败"));
        co_return;
    }
    co_await shareFile(path);
}

QCoro::Task<> ShareUtils::shareFile(QString path)
{
    try {
        co_await shareItems({ShareItem::file(path)}, QStringLiteral("分享 - ") + QFileInfo(path).fileName());
    } catch (const std::exception &e) {
        qCWarning(lcShare) << "sharing" << path << "failed:" << e.what();
        UiBridge::toast(QStringLiteral("分享失败:") + QString::fromUtf8(e.what()));
    }
}

// The shared pointer held in the coroutine frame keeps the source alive while the capture is
// suspended.
QCoro::Task<> ShareUtils::shareScreenshot(std::shared_ptr<ScreenshotSource> source)
{
    const std::unique_ptr<UiLoading> loading = UiBridge::instance().showLoading(capturing, false);
    try {
        const std::optional<QByteArray> picture = co_await source->capture();
        if (!picture)
            UiBridge::toast(QStringLiteral("分享失败"));
        else
            co_await shareItems({ShareItem::data(*picture, QStringLiteral("jpg"))}, QStringLiteral("分享"));
    } catch (const std::exception &e) {
        UiBridge::toast(QStringLiteral("分享失败:") + QString::fromUtf8(e.what()));
    }
    // The handler above does not return, so the dialog is dismissed after a caught failure as
    // well.
    loading->dismiss();
}

QCoro::Task<> ShareUtils::saveScreenshot(std::shared_ptr<ScreenshotSource> source)
{
    const std::unique_ptr<UiLoading> loading = UiBridge::instance().showLoading(capturing, false);
    try {
        const std::optional<QByteArray> picture = co_await source->capture();
        if (!picture) {
            UiBridge::toast(QStringLiteral("保存失败：null"));
        } else {
            const std::shared_ptr<PhotoLibraryService> library = PlatformServices::get<PhotoLibraryService>();
            PhotoLibraryService::Answer answer;
            if (library)
                answer = co_await library->saveImage(*picture, 90, QString());
            if (answer.isSuccess)
                UiBridge::toast(QStringLiteral("已保存至图库"));
            else if (!answer.errorMessage.isEmpty())
                UiBridge::toast(QStringLiteral("保存失败:") + answer.errorMessage);
            else
                UiBridge::toast(QStringLiteral("保存失败"));
        }
    } catch (const std::exception &e) {
        // Exceptions from the capture and from the photo library both arrive here, while a failure
        // the library reports in its answer is handled above.
        UiBridge::toast(QStringLiteral("保存失败:") + QString::fromUtf8(e.what()));
    }
    loading->dismiss();
}
