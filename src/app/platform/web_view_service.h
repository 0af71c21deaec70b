#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

// One in-app browser window opened by WebViewService. It reports every page it finishes loading and that it
// closed (by close() or by the user); it deletes itself after closing.
class WebViewSession : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WebViewSession)

public:
    explicit WebViewSession(QObject *parent = nullptr);

    virtual void close() = 0;

Q_SIGNALS:
    void pageLoaded(QUrl url);
    void closed();
};

// An embedded web view shown as an in-app browser child window (the web sign-in pages).
class WebViewService
{
public:
    static constexpr const char *serviceName = "web view";

    virtual ~WebViewService() = default;
    // Opens the http or https address; null for any other address.
    virtual WebViewSession *open(const QUrl &url, const QString &title) = 0;
};
