#pragma once

#include <QWidget>

#include <qcoro/qcorotask.h>

#include "platform/method_channel.h"

// The program's one main window: frameless and hidden until the application shows it. It answers the
// application's calls on "ov_channel" and, when it is closed, quits once every pending chapter save is written.
class MainWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindow)

public:
    explicit MainWindow(QWidget *parent = nullptr);

    // "getMacFontList" answers the family names of the installed fonts; any other method is not implemented.
    static MethodAnswer fontListHandler(const MethodCall &call);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    static QCoro::Task<> finishThenQuit();

    bool m_quitting = false;
};
