/*
 * Declares the Qt Test class for the app configuration, which owns a ServerFixture that init()
 * makes and cleanup() drops.
 */
#pragma once

#include <memory>

#include <QObject>

class ServerFixture;

class TestAppConfigUtils : public QObject
{
    Q_OBJECT

public:
    TestAppConfigUtils();
    ~TestAppConfigUtils() override;

private slots:
    void init();
    void cleanup();

    void requestStoresDeviceIdAndConfig();
    void failedRequestKeepsStoredConfig();

private:
    std::unique_ptr<ServerFixture> m_fixture;
};
