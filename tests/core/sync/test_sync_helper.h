/*
 * Declares a Qt Test class whose slots share one database fixture, owned through a unique pointer.
 */
#pragma once

#include <memory>

#include <QObject>

#include "support/db_fixture.h"

class TestSyncHelper : public QObject
{
    Q_OBJECT

private slots:
    /* Qt Test calls init() before and cleanup() after each data row, so a slot with a _data
       partner gets several rounds. */
    void init();
    void cleanup();

    void deleteRuleFollowsTheMark_data();
    void deleteRuleFollowsTheMark();
    void modifySyncSetsTheFlag();

    void onlySyncedTablesNeedAPush();
    void collectSendsChangedRowsAndEveryState();
    void answerFollowsEachInstruction_data();
    void answerFollowsEachInstruction();
    void updatedChapterKeepsItsTextAsSnapshot_data();
    void updatedChapterKeepsItsTextAsSnapshot();
    void failingRowStopsTheAnswerAndKeepsWhatWasApplied();
    void rowChangedAfterCollectKeepsItsMark();

private:
    std::unique_ptr<DbFixture> m_db;
};
