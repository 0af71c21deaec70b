#pragma once

#include <QObject>
#include <QRect>
#include <QString>
#include <QUrl>

// One in-app browser window opened by WebViewService. It reports every page it finishes loading and that it
// closed (by close() or by the user); it deletes itself after closing. A window that never showed its first page
// because the browser could not run (it did not start, or it ended on its own before that page) reports failed
// before closed.
class WebViewSession : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WebViewSession)

public:
    explicit WebViewSession(QObject *parent = nullptr);

    virtual void close() = 0;

Q_SIGNALS:
    void pageLoaded(QUrl url);
    void failed();
    void closed();
};

// An embedded web view shown as an in-app browser child window of the main window (the web sign-in pages), with
// no toolbar. Each window browses off the record: cookies, storage and cache live only as long as the window.
class WebViewService
{
public:
    static constexpr const char *serviceName = "web view";

    virtual ~WebViewService() = default;
    // Opens the http or https address in a window at the geometry (screen coordinates); null for any other
    // address.
    virtual WebViewSession *open(const QUrl &url, const QString &title, const QRect &geometry) = 0;
};
