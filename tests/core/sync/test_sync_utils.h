/*
 * Declares the Qt Test cases for exchanging local changes with the server. QtTest calls init and
 * cleanup around each test function, or around each row where a _data slot supplies rows.
 */
#pragma once

#include <memory>

#include <QObject>

#include "support/sync_fixture.h"

class TestSyncUtils : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void guardsEndTheExchange();
    void successSendsEverythingAndResetsMarks();
    void failedExchangeLeavesEveryMark_data();
    void failedExchangeLeavesEveryMark();
    void onlyCoversInTheCoverFolderAreUploaded();
    void pushRunsOnlyWhenSomethingWaits();
    void timersRunOnlyWhileSignedInAndInTheForeground();
    void signInSyncsBehindALoadingDialog();
    void quittingSendsPendingChangesFirst();
    void signOutDuringTheExchangeLeavesTheTablesEmpty();

private:
    std::unique_ptr<SyncFixture> m_fx;
};
