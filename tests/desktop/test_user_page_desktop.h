#pragma once

#include <memory>

#include <QObject>

#include "support/account_fixture.h"

// The desktop user page with its account actions, and the account deletion, against the loopback server.
class TestUserPageDesktop : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void showsTheAccount();
    void nickNameIsCheckedThenSent();
    void avatarGoesThroughTheCropDialog();
    void avatarAddressIsFetchedOnlyFromTheWeb_data();
    void avatarAddressIsFetchedOnlyFromTheWeb();
    void signOutEmptiesTheCredentialStore();
    void signOutKeepsTheUserWhileChangesCannotBeSent();
    void deletionNeedsTheNoticeAndTheExactPhrase();
    void deletionSurvivesItsDialogClosingMidRequest();
    void pagesInLightAndDark();

private:
    void showPage();

    std::unique_ptr<AccountFixture> m_f;
};
