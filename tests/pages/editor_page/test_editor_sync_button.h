#pragma once

#include <memory>

#include <QObject>

class SyncFixture;
class TestWindow;

// The title bar's sync button against the program's server on loopback.
class TestEditorSyncButton final : public QObject
{
    Q_OBJECT

public:
    TestEditorSyncButton();
    ~TestEditorSyncButton() override;

private slots:
    void init();
    void cleanup();

    void oneClickSendsOneExchange_data();
    void oneClickSendsOneExchange();

private:
    std::unique_ptr<SyncFixture> m_sync;
    std::unique_ptr<TestWindow> m_window;
    QObject m_channelContext;
};
