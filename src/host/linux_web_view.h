#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include "platform/web_view_service.h"

// The in-app browser: each window is a program of its own (the browser program beside this one), so the web
// engine and the graphics stack it needs are loaded only while a window is open, and only in that program. The
// window stays above the main window; the pages it finishes loading come back here.
class LinuxWebView final : public WebViewService
{
public:
    explicit LinuxWebView(QWidget *mainWindow, QString program = besideThisProgram());

    // The browser program installed beside the running one.
    static QString besideThisProgram();

    WebViewSession *open(const QUrl &url, const QString &title, const QRect &geometry) override;

private:
    QPointer<QWidget> m_mainWindow;
    QString m_program;
};
