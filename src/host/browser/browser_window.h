#pragma once

#include <memory>

#include <QWidget>

class QWebEngineProfile;
class QWebEngineView;

// The browser program's one window: a web view without a toolbar on a profile of its own that keeps nothing on
// disk. It deletes itself when closed.
class BrowserWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BrowserWindow)

public:
    BrowserWindow();
    ~BrowserWindow() override;

    QWebEngineView *view() const { return m_view; }

    // Keeps the window above the other program's window with this native id, as a child window of it would be.
    void stayAbove(WId owner);

private:
    QWebEngineProfile *m_profile;
    QWebEngineView *m_view;
    std::unique_ptr<QWindow> m_owner;
};
