#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/web_view_service.h"

// The in-app browser: a web view in a window of its own above the main window.
class LinuxWebView final : public WebViewService
{
public:
    explicit LinuxWebView(QWidget *mainWindow);

    WebViewSession *open(const QUrl &url, const QString &title, const QRect &geometry) override;

private:
    QPointer<QWidget> m_mainWindow;
};
