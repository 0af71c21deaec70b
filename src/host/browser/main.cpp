#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QWebEngineView>

#include "browser_window.h"

// The in-app browser's program, started by the main program for each window. Its input carries one request, a
// line of JSON: {"url", "title", "geometry": [x, y, width, height], "over": native id of the window to stay
// above}. Its output carries one line of JSON for each page that finishes loading: {"loaded": address}. The end
// of its input closes the window; the program ends with the window.

namespace {

class BrowserChannel final : public QObject
{
public:
    explicit BrowserChannel(int reports)
        : m_reports(reports)
        , m_requests(new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this))
    {
        connect(m_requests, &QSocketNotifier::activated, this, &BrowserChannel::readInput);
    }

private:
    void readInput()
    {
        char buffer[4096];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got < 0)
            return;
        if (got == 0) {
            m_requests->setEnabled(false);
            if (m_window)
                m_window->close();
            else
                QCoreApplication::exit(1);
            return;
        }
        m_input.append(buffer, got);
        const qsizetype end = m_input.indexOf('\n');
        if (m_window || end < 0)
            return;
        open(QJsonDocument::fromJson(m_input.left(end)).object());
    }

    void open(const QJsonObject &request)
    {
        const QUrl url(request.value(QLatin1String("url")).toString(), QUrl::StrictMode);
        const QJsonArray geometry = request.value(QLatin1String("geometry")).toArray();
        if (!url.isValid() || geometry.size() != 4) {
            QCoreApplication::exit(1);
            return;
        }
        m_window = new BrowserWindow();
        m_window->setWindowTitle(request.value(QLatin1String("title")).toString());
        m_window->setGeometry(
            geometry.at(0).toInt(), geometry.at(1).toInt(), geometry.at(2).toInt(), geometry.at(3).toInt());
        const WId over = request.value(QLatin1String("over")).toString().toULongLong();
        if (over && QGuiApplication::platformName() == QLatin1String("xcb"))
            m_window->stayAbove(over);
        QWebEngineView *view = m_window->view();
        connect(view, &QWebEngineView::loadFinished, this, [this, view](bool) { report(view->url()); });
        connect(m_window, &QObject::destroyed, this, [] { QCoreApplication::quit(); });
        view->load(url);
        m_window->show();
    }

    void report(const QUrl &loaded)
    {
        const QJsonObject line{{QStringLiteral("loaded"), loaded.toString(QUrl::FullyEncoded)}};
        const QByteArray text = QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n';
        qsizetype written = 0;
        while (written < text.size()) {
            const ssize_t n = ::write(m_reports, text.constData() + written, text.size() - written);
            if (n < 0 && errno == EINTR)
                continue;
            // The main program is gone: nobody is waiting for the sign-in any more.
            if (n <= 0) {
                if (m_window)
                    m_window->close();
                return;
            }
            written += n;
        }
    }

    int m_reports;
    QSocketNotifier *m_requests;
    QByteArray m_input;
    QPointer<BrowserWindow> m_window;
};

} // namespace

int main(int argc, char *argv[])
{
    // Reports get an output of their own; whatever else writes to the standard output (the web engine's
    // processes inherit it) goes to the error output instead, so it cannot be taken for a report.
    const int reports = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    ::dup2(STDERR_FILENO, STDOUT_FILENO);
    // The web view shares its GL contexts with the window.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // A main program gone away shows as a failed write, not as the end of this one.
    std::signal(SIGPIPE, SIG_IGN);
    QApplication application(argc, argv);
    application.setQuitOnLastWindowClosed(false);
    BrowserChannel channel(reports);
    return application.exec();
}
