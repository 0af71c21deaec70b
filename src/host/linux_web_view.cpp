#include "linux_web_view.h"

#include <memory>

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QProcess>
#include <QTimer>
#include <QWindow>

#include "platform/url_opener_service.h"

namespace {

Q_LOGGING_CATEGORY(lcBrowser, "plumeo.browser")

// How long a browser program asked to close may take before it is ended.
constexpr int closeGraceMs = 5000;

// One window of the browser program. Its requests go to the program's input as one line of JSON; what it reports
// comes back as lines of JSON on its output. Closing the input closes the window; the program's end, however it
// comes (the writer closed the window, it crashed), is the window's end. The program may fail to start only after
// start() returned (the file is missing or cannot run), and a program that cannot run the web engine ends on its
// own at once: either, before the first page was reported, is a window that failed.
class BrowserSession final : public WebViewSession
{
public:
    BrowserSession(const QString &program, const QJsonObject &request)
        : m_process(new QProcess(this))
    {
        m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        connect(m_process, &QProcess::readyReadStandardOutput, this, &BrowserSession::readReports);
        connect(m_process, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
            readReports();
            // The writer closing the window before its page came ends the program with 0: no failure.
            if (status == QProcess::CrashExit || exitCode != 0) {
                qCWarning(lcBrowser) << "browser program ended:" << status << exitCode;
                end(!m_closing);
                return;
            }
            end(false);
        });
        connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
            qCWarning(lcBrowser) << "browser program:" << error << m_process->errorString();
            if (error == QProcess::FailedToStart)
                end(true);
        });
        // The address goes through the pipe, not the command line, where other users could read its state.
        m_process->start(program, {});
        if (!started())
            return;
        m_process->write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
    }

    // False when the program could not be started at all.
    bool started() const { return m_process->state() != QProcess::NotRunning; }

    void close() override
    {
        if (m_closing || m_process->state() == QProcess::NotRunning)
            return;
        m_closing = true;
        m_process->closeWriteChannel();
        QTimer::singleShot(closeGraceMs, this, [this] { m_process->kill(); });
    }

private:
    void readReports()
    {
        while (m_process->canReadLine()) {
            const QJsonObject report = QJsonDocument::fromJson(m_process->readLine()).object();
            const QJsonValue loaded = report.value(QLatin1String("loaded"));
            if (loaded.isString()) {
                m_shown = true;
                Q_EMIT pageLoaded(QUrl(loaded.toString(), QUrl::StrictMode));
            }
        }
    }

    // failure: the program could not run; it counts only while no page was shown.
    void end(bool failure)
    {
        if (m_ended)
            return;
        m_ended = true;
        if (failure && !m_shown)
            Q_EMIT failed();
        Q_EMIT closed();
        deleteLater();
    }

    QProcess *m_process;
    bool m_closing = false;
    bool m_shown = false;
    bool m_ended = false;
};

} // namespace

LinuxWebView::LinuxWebView(QWidget *mainWindow, QString program)
    : m_mainWindow(mainWindow)
    , m_program(std::move(program))
{ }

QString LinuxWebView::besideThisProgram()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("plumeo_browser"));
}

WebViewSession *LinuxWebView::open(const QUrl &url, const QString &title, const QRect &geometry)
{
    if (!UrlOpenerService::isWebUrl(url))
        return nullptr;
    QJsonObject request{
        {QStringLiteral("url"), url.toString(QUrl::FullyEncoded)},
        {QStringLiteral("title"), title},
        {QStringLiteral("geometry"), QJsonArray{geometry.x(), geometry.y(), geometry.width(), geometry.height()}},
    };
    // Under X the window is kept above the main window, as a child window would be.
    QWidget *over = m_mainWindow ? m_mainWindow->window() : nullptr;
    if (over && over->windowHandle() && QGuiApplication::platformName() == QLatin1String("xcb"))
        request.insert(QStringLiteral("over"), QString::number(over->winId()));

    auto session = std::make_unique<BrowserSession>(m_program, request);
    if (!session->started()) {
        qCWarning(lcBrowser) << "the browser program did not start:" << m_program;
        return nullptr;
    }
    return session.release();
}
