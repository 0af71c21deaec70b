/*
 * Declares a Qt Test class whose private slots the framework finds and calls in declaration order.
 * It runs init before and cleanup after each data row, and a slot ending in _data fills the table
 * for the test of the same stem.
 */
#pragma once

#include <memory>

#include <QObject>

#include "support/sync_fixture.h"

class TestUserUtils : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void secretsLiveOnlyInTheCredentialStore();
    void plainRecordOfAnOlderVersionMovesItsSecrets();
    void signInWhoseTokenCannotBeReadBackLastsThisRun();
    void startWithoutReadableTokenSignsOut_data();
    void startWithoutReadableTokenSignsOut();
    void refreshStoresTheRecordAndSignsOutAFrozenAccount();
    void answerAfterSignOutOrSwitchWritesNothing();
    void signOutRefusesWhileChangesRemain();
    void signOutSendsPendingSavesFirst();
    void signOutLeavesNothingOfTheBooks_data();
    void signOutLeavesNothingOfTheBooks();
    void profileEditsReportTheServersAnswer();
    void loginTypeNamesTheSignInMethod_data();
    void loginTypeNamesTheSignInMethod();

private:
    /* Owned by the test object, so one fixture at a time serves the running test. */
    std::unique_ptr<SyncFixture> m_fx;
};
