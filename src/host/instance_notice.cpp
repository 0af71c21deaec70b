/*
 * Runs a small window with its own event loop for a start that found the data folder held by a
 * silent copy. The constructor lays an empty page, starts the dialog coroutine and sizes the
 * window to the dialog. When the dialog ends, the coroutine closes the window, closeEvent emits
 * finished, and run has tied that signal to the application's quit.
 */
#include "instance_notice.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QLoggingCategory>
#include <QScreen>
#include <QTemporaryDir>

#include "core/setting/sp_utils.h"
#include "core/utils/task_utils.h"
#include "platform/linux/linux_preference_store.h"
#include "widgets/ov_dialog/dialog_utils.h"
#include "widgets/ov_dialog/ov_message_dialog.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_navigator/root_navigator.h"
#include "widgets/ov_page/ov_page.h"
#include "widgets/ov_theme/ov_theme_utils.h"

namespace {

Q_LOGGING_CATEGORY(lcInstance, "plumeo.host")

} // namespace

// A pid of 4711 puts "（进程号 4711）" after the window's name; 0 or less leaves the brackets out.
QString InstanceNotice::message(qint64 holderPid)
{
    // A no-break space keeps the number with its label.
    const QString window = holderPid > 0 ? QStringLiteral("另一个墨舟窗口（进程号\u00A0%1）").arg(holderPid)
                                         : QStringLiteral("另一个墨舟窗口");
    return window
        + QStringLiteral(
            "正在使用这些数据，但它没有响应。请关闭那个窗口；如果关不掉，请结束它的进程，然后再启动墨舟。");
}

InstanceNotice::InstanceNotice(qint64 holderPid, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("instanceNotice"));
    setWindowFlag(Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("墨舟"));
    OvNavigator *navigator = RootNavigator::install(this);
    navigator->pushPage(new OvPage(new QWidget));
    // A QCoro task runs at once up to its first suspension, so the dialog has been created before
    // fitToMessage looks for it.
    TaskUtils::fireAndForget(
        showMessage(QPointer<InstanceNotice>(this), message(holderPid)), QStringLiteral("the running notice"));
    fitToMessage();
}

int InstanceNotice::run(QApplication &application, qint64 holderPid)
{
    qCWarning(lcInstance).noquote() << "the copy that holds this data folder does not answer, process" << holderPid;
    // The writer's theme, read from a copy: the preference file is the other copy's, and the store sets a file it
    // cannot read aside.
    const QTemporaryDir copy;
    const QString preferences = copy.filePath(QStringLiteral("preferences.json"));
    // Without a usable temporary folder or a preference file to copy, init is skipped and the
    // notice still appears.
    if (copy.isValid() && QFile::copy(LinuxPreferenceStore().storeFilePath(), preferences))
        SpUtils::init(preferences);
    OvThemeUtils::install();
    InstanceNotice notice(holderPid);
    QObject::connect(&notice, &InstanceNotice::finished, &application, &QCoreApplication::quit);
    // Needs the size set by the constructor: on a 1920x1080 area at 0,0 a 482x300 notice moves to
    // 959-240, 539-149, which is 719,390.
    if (const QScreen *screen = notice.screen())
        notice.move(screen->availableGeometry().center() - notice.rect().center());
    notice.show();
    application.exec();
    return 1;
}

void InstanceNotice::closeEvent(QCloseEvent *event)
{
    event->accept();
    // exchange returns the old value, so the first close emits and a repeated one stays silent.
    if (!std::exchange(m_finished, true))
        emit finished();
}

// Static, with its arguments held by value in the coroutine frame: the window may be destroyed
// while the dialog is awaited, and self is then null.
QCoro::Task<> InstanceNotice::showMessage(QPointer<InstanceNotice> self, QString message)
{
    OvMessageDialog::Options options;
    options.button = QStringLiteral("知道了");
    // Over the page itself, undimmed: the window holds nothing else.
    DialogUtils::CenterOptions placement;
    placement.barrierColor = Qt::transparent;
    co_await DialogUtils::showCenterDialog(
        new OvMessageDialog(QString::fromUtf16(title), std::move(message), std::move(options)), placement);
    if (self)
        self->close();
}

void InstanceNotice::fitToMessage()
{
    auto *dialog = findChild<OvMessageDialog *>();
    if (!dialog) {
        resize(windowWidth, 300);
        return;
    }
    // The contents must exist before the height is asked for, as it depends on how the text wraps
    // at windowWidth.
    dialog->ensureBuilt();
    resize(windowWidth, dialog->heightForWidth(windowWidth));
}
