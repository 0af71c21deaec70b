#pragma once

#include <functional>

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QUrl>

class WebViewSession;

// One in-app browser window of 700 by 450, centred on the display under the pointer (never above or left of the
// display's origin). It reports each page that finishes loading to its load callback and deletes itself once the
// window is closed, by close() or by the writer. Nothing the pages store (cookies, local storage, cache) outlives
// the window. GUI thread.
class OvInAppBrowser final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvInAppBrowser)

public:
    static constexpr int width = 700;
    static constexpr int height = 450;

    // Called after each finished load with this browser and the address the page ended on (may be empty).
    using LoadCallback = std::function<void(OvInAppBrowser *browser, const QUrl &url)>;

    explicit OvInAppBrowser(QObject *parent = nullptr);
    ~OvInAppBrowser() override;

    // Where the window goes inside the available area of a display.
    static QRect windowGeometry(const QRect &available);

    // Opens the address in a new window. False when there is no in-app browser or the address is not http(s);
    // the object then deletes itself on the next turn.
    bool openUrl(LoadCallback onLoadStop, const QUrl &url);
    bool isOpen() const;
    void close();

Q_SIGNALS:
    // A page finished loading, after the load callback has seen it.
    void pageLoaded(const QUrl &url);
    // The window could not show its first page: the browser did not start or ended on its own before. Comes
    // before closed.
    void failed();
    // The window is gone (closed by the writer or by close()).
    void closed();

private:
    LoadCallback m_onLoadStop;
    QPointer<WebViewSession> m_session;
};
