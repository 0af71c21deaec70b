/*
 * Declares the image cache tests. The environment and the server are made anew for each test
 * function and data row, so no request count carries over.
 */
#pragma once

#include <memory>

#include <QObject>

#include "support/test_env.h"
#include "support/test_server.h"

class TestOvDefaultCacheManager : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void downloadsEachAddressOnce();
    void failedDownloadGivesNoFile_data();
    void failedDownloadGivesNoFile();
    void entryGoesStaleAfterThirtyDays();
    void keepsTheMostRecentlyUsedEntries();
    void moreDownloadsThanSlotsAllFinish();

private:
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<TestServer> m_server;
};
