#pragma once

#include <memory>

#include <QObject>

#include "support/recording_ui_bridge.h"
#include "support/test_env.h"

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
    void consentIsAskedOnceAndSignOutRestartsCleanly();
    void windowSizeAndStateComeBackAtTheNextStart();
    void closingTheWindowFinishesSavesThenQuits();
    void databaseThatCannotBeOpenedIsReportedAndKept();
    void uncaughtErrorsGoToTheLocalLog();

private:
    std::unique_ptr<TestEnv> m_env;
};
