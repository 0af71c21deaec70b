#pragma once

#include <memory>

#include <QObject>

#include "support/test_env.h"

class TestDurability final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void typedTextSurvivesAKill();
    // SIGTERM (and SIGHUP after it) with a text whose save failed or that waits behind a job that never ends: the
    // program's own quit stores it where there is room again, else writes it to a file that the next start names.
    void signalQuitStoresOrRescuesTheKeptText_data();
    void signalQuitStoresOrRescuesTheKeptText();
    // A cover picture that takes minutes to decode does not keep the process once the window is closed.
    void quitDoesNotWaitForAPictureBeingDecoded();

private:
    std::unique_ptr<TestEnv> m_env;
};
