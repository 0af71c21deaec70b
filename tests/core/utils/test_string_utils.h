/*
 * Declares the string tests together with the environment they share, which is rebuilt around each
 * test.
 */
#pragma once

#include <memory>

#include <QObject>

#include "support/test_env.h"

class TestStringUtils : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void countWords_data();
    void countWords();
    void countsOnThePool();
    void shownNumberFollowsSetting();
    void textTests_data();
    void textTests();
    void unstorableUnitsBecomeReplacementCharacters_data();
    void unstorableUnitsBecomeReplacementCharacters();

private:
    /* Created in init and destroyed in cleanup, so it is empty between tests. */
    std::unique_ptr<TestEnv> m_env;
};
