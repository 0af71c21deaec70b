#pragma once

#include <memory>

#include <QObject>

#include "support/sync_fixture.h"

// Two data folders of one account syncing against the loopback server, one after the other.
class TestSyncTwoClients : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void bookWrittenOnOneClientTravelsBothWays();
    void editDuringTheExchangeSurvivesAndGoesOutNext();
    void deletionElsewhereKeepsUnsentTextInBin_data();
    void deletionElsewhereKeepsUnsentTextInBin();

private:
    std::unique_ptr<SyncFixture> m_fx;
};
