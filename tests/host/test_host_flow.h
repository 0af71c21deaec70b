#pragma once

#include <memory>

#include <QList>
#include <QObject>
#include <QUrl>

#include "support/recording_ui_bridge.h"
#include "support/server_fixture.h"

// The program started inside the test process, the way main() starts it, and driven through its widgets.
class TestHostFlow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void servicesAreRegisteredInOrder();
    void channelAnswersTheFontList();
    void refusingTheConsentQuitsAfterShowingIt();
    // Before any other test agrees: the device description is read only after the consent, once per process.
    void consentIsAskedOnceAndSignOutRestartsCleanly();
    void nothingReachesTheServerBeforeConsent();
    void newUserCreatesABookAndOpensIt();
    void appearanceIsKeptAcrossARestart();
    void windowSizeAndStateComeBackAtTheNextStart();
    void closingTheWindowFinishesSavesThenQuits();
    void windowButtonsActOnTheWindowAndCloseQuits_data();
    void windowButtonsActOnTheWindowAndCloseQuits();
    void quittingPastTheDeadlineTellsTheWriterAndKeepsTheStore();
    void closingTheWindowOverAFailedSaveAsksFirst();
    void databaseThatCannotBeOpenedIsReportedAndKept_data();
    void databaseThatCannotBeOpenedIsReportedAndKept();
    void damagedPreferencesAreToldBeforeTheConsent();
    void uncaughtErrorsGoToTheLocalLog();

private:
    std::unique_ptr<ServerFixture> m_fixture;
    QList<QUrl> m_opened;
};
