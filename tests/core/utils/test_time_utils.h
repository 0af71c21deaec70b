/*
 * Declares the tests for time texts and clock checks; those with a _data twin run once per row,
 * inside an environment built anew each time.
 */
#pragma once

#include <memory>

#include <QObject>

#include "support/test_env.h"

class TestTimeUtils : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void datePatterns_data();
    void datePatterns();
    void todayIsLocalMidnight();
    void durations_data();
    void durations();
    void friendlyTime_data();
    void friendlyTime();
    void clockOffsetThreshold_data();
    void clockOffsetThreshold();
    void sntpAnswers_data();
    void sntpAnswers();
    void sntpTimestampsRoundTrip();
    void failingSourceEndsSilently();

private:
    /* Held by pointer so that cleanup can destroy it at a chosen moment, after the hooks are
       reset. */
    std::unique_ptr<TestEnv> m_env;
};
