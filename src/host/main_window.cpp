#include "main_window.h"

#include <cstring>

#include <QCloseEvent>
#include <QFontDatabase>
#include <QLoggingCategory>

#include "core/config/app_utils.h"
#include "core/database/app_db.h"
#include "core/helper/article_close_guard.h"
#include "core/helper/article_helper.h"
#include "core/helper/article_rescue.h"
#include "core/helper/article_save_queue.h"
#include "core/helper/article_save_status.h"
#include "core/ui/ui_bridge.h"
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
    m_signalEnd.setSingleShot(true);
    connect(&m_signalEnd, &QTimer::timeout, this, &MainWindow::endAfterSignal);
}

MethodAnswer MainWindow::fontListHandler(const MethodCall &call)
{
    if (call.method == QLatin1String(NativeUtils::fontListMethod))
        return MethodAnswer::success(QVariant(QFontDatabase::families()));
    return MethodAnswer::notImplemented();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The quit this window issued closes every window on its way out: that close must go through, or the
    // application cancels its own quit and the program stays without a way to end.
    if (m_mayEnd) {
        event->accept();
        return;
    }
    // The window stays until the saves are written (or the writer chose what to do with a failed one); the quit
    // then ends the program.
    event->ignore();
    if (m_quitting)
        return;
    m_quitting = true;
    m_deadline.setSingleShot(true);
    if (!m_deadlineConnected) {
        connect(&m_deadline, &QTimer::timeout, this, &MainWindow::onDeadline);
        m_deadlineConnected = true;
    }
    m_deadline.start(m_quitDeadline);
    TaskUtils::fireAndForget(drainSaves(QPointer<MainWindow>(this)), QStringLiteral("quit"));
}

void MainWindow::quitOnSignal(int signal)
{
    const QString name = QString::fromLocal8Bit(::strsignal(signal));
    if (m_signalQuit || m_quitIssued) {
        qCWarning(lcHost).noquote() << "signal" << signal << name << "while quitting: the quit goes on";
        return;
    }
    qCWarning(lcHost).noquote() << "signal" << signal << name << "- quitting without asking";
    m_signalQuit = true;
    m_quitting = true;
    m_deadline.stop();
    m_signalEnd.start(m_signalSaveTime);
    ArticleSaveQueue::retryNow();
    TaskUtils::fireAndForget(settleOnSignal(QPointer<MainWindow>(this)), QStringLiteral("quit on a signal"));
}

QCoro::Task<> MainWindow::settleOnSignal(QPointer<MainWindow> self)
{
    co_await ArticleSaveQueue::flush();
    if (self)
        self->endAfterSignal();
}

void MainWindow::endAfterSignal()
{
    if (m_quitIssued)
        return;
    m_signalEnd.stop();
    if (!ArticleSaveQueue::isIdle())
        ArticleRescue::writeUnstored();
    // What the database has not stored by now is in those files: its thread gets only a moment more.
    AppDb::setShutdownLimit(signalDatabaseEndTime);
    quit(true);
}

void MainWindow::onDeadline()
{
    // Only slow saves are left behind at the deadline; a failed one waits for the writer's answer.
    if (!ArticleSaveStatus::instance().unsavedArticles().isEmpty())
        return;
    quit(false);
}

QCoro::Task<> MainWindow::drainSaves(QPointer<MainWindow> self)
{
    try {
        co_await ArticleHelper::flushPendingSaves();
    } catch (const std::exception &e) {
        qCWarning(lcHost) << "pending saves failed before quitting:" << e.what();
    }
    if (!self || self->m_quitIssued || self->m_signalQuit)
        co_return;
    self->m_deadline.stop();
    const bool mayClose = co_await ArticleCloseGuard::mayClose();
    if (!self || self->m_quitIssued || self->m_signalQuit)
        co_return;
    if (!mayClose) {
        // The writer keeps the window: the next close starts afresh.
        self->m_quitting = false;
        co_return;
    }
    self->quit(true);
}

void MainWindow::quit(bool savesDone)
{
    if (m_quitIssued)
        return;
    m_quitIssued = true;
    m_mayEnd = true;
    m_deadline.stop();
    if (savesDone) {
        TaskUtils::fireAndForget(AppUtils::exitApp(false), QStringLiteral("quit"));
        return;
    }
    // What the database has stored stays as it is; saves still queued behind a stuck one are not written, so the
    // stored texts keep the order they were issued in.
    qCWarning(lcHost).noquote() << "quitting before these chapters were saved:"
                                << ArticleSaveQueue::pendingArticles().join(QStringLiteral(", "));
    UiBridge::toastLong(QString::fromUtf16(lateQuitNotice));
    QTimer::singleShot(
        lateQuitNoticeTime, this, [] { TaskUtils::fireAndForget(AppUtils::exitApp(false), QStringLiteral("quit")); });
}
