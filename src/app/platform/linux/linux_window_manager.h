#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/window_manager_service.h"

// The window manager over the host's main window: its options, state and events. The window stays hidden
// until show().
class LinuxWindowManager final : public WindowManagerService
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LinuxWindowManager)

public:
    explicit LinuxWindowManager(QWidget *window, QObject *parent = nullptr);

    QSize size() const override;
    bool isVisible() const override;
    bool isMaximized() const override;
    bool isFullScreen() const override;

    void setOptions(const Options &options) override;
    void setTitle(const QString &title) override;
    void show() override;
    void focus() override;
    void maximize() override;
    void unmaximize() override;
    void setFullScreen(bool fullScreen) override;
    void startDragging() override;
    void close() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_window;
};
