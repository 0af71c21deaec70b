#pragma once

#include <memory>

#include <QObject>
#include <QProcess>

#include "support/test_env.h"

// Starts the real program the way a writer does, with fresh folders, and looks at what it left on disk.
class TestHostStart : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstStartCreatesDatabaseAndWaitsForConsent();
    void startWithConsentGivenGoesOn();
    // A second start on the same data folder brings the first copy forward, and ends; copies on other data folders
    // run side by side.
    void oneCopyPerDataFolder();
    void killedCopyDoesNotBlockTheNextStart();
    // A logout, a shutdown, `kill` or a closed terminal ends the program through its own quit.
    void endingSignalsQuitTheProgram_data();
    void endingSignalsQuitTheProgram();

private:
    void startProgram();
    void stopProgram();
    QString logText() const;
    QString dbPath() const;

    std::unique_ptr<TestEnv> m_env;
    QProcess m_program;
};
