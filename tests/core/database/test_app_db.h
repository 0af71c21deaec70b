/*
 * Declares a Qt Test suite: the framework runs init() and cleanup() around every test function,
 * and a slot ending in _data supplies the table its namesake goes through, once per row.
 */
#pragma once

#include <memory>

#include <QObject>

#include "support/test_env.h"

class TestAppDb : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void createsSchemaInColumnOrder();
    void upgradeKeepsEveryRow_data();
    void upgradeKeepsEveryRow();
    void failedUpgradeLeavesFileAsItWas();
    void refusesUnusableFile_data();
    void refusesUnusableFile();
    void refusesFileItCannotWrite();
    void startOnFullDiskWithLeftLogNamesTheCause_data();
    void startOnFullDiskWithLeftLogNamesTheCause();
    void openAddsIndexesWithoutChangingColumns();
    void queriesSearchTheirIndexes_data();
    void queriesSearchTheirIndexes();
    void clearAllTablesEmptiesEverything();
    void laterReadSeesEarlierUnawaitedWrite();
    void closeAskedDuringOpenLeavesItClosed();

private:
    /* Owned by the suite object, which QTest reuses for all its test functions. */
    std::unique_ptr<TestEnv> m_env;
};
