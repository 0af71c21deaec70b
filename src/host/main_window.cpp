#include "main_window.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QLoggingCategory>

#include "core/config/app_utils.h"
#include "core/helper/article_helper.h"
#include "core/utils/native_utils.h"
#include "core/utils/task_utils.h"

namespace {

Q_LOGGING_CATEGORY(lcHost, "plumeo.host")

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowFlag(Qt::FramelessWindowHint);
    NativeUtils::channel().setMethodCallHandler(this, &MainWindow::fontListHandler);
}

MethodAnswer MainWindow::fontListHandler(const MethodCall &call)
{
    if (call.method == QLatin1String(NativeUtils::fontListMethod))
        return MethodAnswer::success(QVariant(QFontDatabase::families()));
    return MethodAnswer::notImplemented();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The window stays until the saves are written; the quit then ends the program.
    event->ignore();
    if (m_quitting)
        return;
    m_quitting = true;
    TaskUtils::fireAndForget(finishThenQuit(), QStringLiteral("quit"));
}

QCoro::Task<> MainWindow::finishThenQuit()
{
    try {
        co_await ArticleHelper::flushPendingSaves();
    } catch (const std::exception &e) {
        qCWarning(lcHost) << "pending saves failed before quitting:" << e.what();
    }
    co_await AppUtils::exitApp(false);
}
