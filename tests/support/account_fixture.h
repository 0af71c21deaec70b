#pragma once

#include <memory>
#include <optional>

#include <QString>
#include <QStringList>

#include "core/user/credential_store.h"
#include "support/sync_fixture.h"
#include "support/test_window.h"

class QLabel;
class UiBridge;
class FileDialogService;

// The account screens as the writer sees them: the program against its loopback server with the sync side and a
// credential-store service of its own (SyncFixture), the widget layer's real dialogs and toasts in force, and a
// test window with an empty page at the bottom. Screens are pushed on the window's navigator.
// Construct in init(), destroy in cleanup().
class AccountFixture final
{
public:
    AccountFixture();
    ~AccountFixture();

    SyncFixture &sync() { return *m_sync; }
    TestServer &http() { return m_sync->http(); }
    AppServer &app() { return m_sync->app(); }
    TestWindow &window() { return *m_window; }
    OvNavigator *navigator() const { return m_window->navigator(); }

    // The text of the toast on screen, or "".
    static QString toast();
    // The status of the secret under the key in the credential store.
    static CredentialResult::Status secret(const char *key);

    // The image-open dialog answers with this file (none: cancelled).
    void pickImage(std::optional<QString> file);

    template <typename T = QWidget> T *find(const QString &name) const
    {
        return m_window->window()->findChild<T *>(name);
    }
    // Clicks the middle of the named widget (whatever is drawn there takes the click); false when there is none.
    bool click(const QString &name) const;
    // Clicks the middle of the named widget inside the topmost route; false when there is none.
    bool clickOnTop(const QString &name) const;
    // The widget of that name inside the topmost route.
    template <typename T = QWidget> T *findOnTop(const QString &name) const
    {
        QWidget *top = topRoute();
        return top ? top->findChild<T *>(name) : nullptr;
    }
    QWidget *topRoute() const;
    int routeCount() const;

    // Writes the window to <test output>/account/<name>.png.
    void shot(const QString &name) const;

private:
    std::unique_ptr<SyncFixture> m_sync;
    std::unique_ptr<UiBridge> m_previousBridge;
    std::unique_ptr<TestWindow> m_window;
    std::shared_ptr<FileDialogService> m_dialogs;
};
