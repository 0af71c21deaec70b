/*
 * Declares the test class for the preference store. Qt Test runs init and cleanup around every
 * test and data row, so m_env is replaced each time and tests cannot affect each other.
 */
#pragma once

#include <memory>

#include <QObject>

#include "support/test_env.h"

class TestSpUtils : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void valuesKeepTheirKindAcrossRestart();
    void otherKindReadsAsDefault_data();
    void otherKindReadsAsDefault();
    void removeAndRewriteChangeTheFile();
    void damagedFileIsSetAside_data();
    void damagedFileIsSetAside();
    void unknownEntriesSurviveWrites();
    void failedWriteIsKeptAndWrittenLater_data();
    void failedWriteIsKeptAndWrittenLater();
    void refusedValuesStillThrow();

private:
    std::unique_ptr<TestEnv> m_env;
};
