/*
 * Declares the Qt Test slots for writing on a small disk, with init and cleanup run around every
 * test.
 */
#pragma once

#include <memory>

#include <QObject>

#include "support/test_env.h"

class TestWalCheckpointer final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void typingOnASmallDiskStoresEveryKey();
    void failedCheckpointIsRetriedOnceSpaceIsFreed();

private:
    std::unique_ptr<TestEnv> m_env;
};
