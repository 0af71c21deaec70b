#pragma once

#include <QObject>
#include <QSize>
#include <QString>

// The desktop window manager: the options, state and events of the program's one main window. The window stays
// hidden until show() is called. GUI thread only.
class WindowManagerService : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WindowManagerService)

public:
    static constexpr const char *serviceName = "window manager";

    struct Options
    {
        QSize size;
        QSize minimumSize;
        bool centered = true;
        bool fullScreen = false;
        bool titleBarHidden = true;
    };

    explicit WindowManagerService(QObject *parent = nullptr);

    virtual QSize size() const = 0;
    virtual bool isVisible() const = 0;
    virtual bool isMaximized() const = 0;
    virtual bool isFullScreen() const = 0;

    virtual void setOptions(const Options &options) = 0;
    virtual void setTitle(const QString &title) = 0;
    virtual void show() = 0;
    virtual void focus() = 0;
    virtual void maximize() = 0;
    virtual void unmaximize() = 0;
    virtual void setFullScreen(bool fullScreen) = 0;
    // Lets the user drag the window from a drawn area (called on a mouse press there).
    virtual void startDragging() = 0;
    virtual void close() = 0;

Q_SIGNALS:
    void resized(QSize size);
    void maximized();
    void unmaximized();
    void enteredFullScreen();
    void leftFullScreen();
};
