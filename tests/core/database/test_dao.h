/*
 * Declares a Qt Test suite whose test functions share nothing but the fixture in m_db, so they can
 * run singly or in any order.
 */
#pragma once

#include <memory>

#include <QObject>

#include "support/db_fixture.h"

class TestDao : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void insertAndUpdateById();
    void textsAreStoredAsGiven_data();
    void textsAreStoredAsGiven();
    void bookkeepingSeesDeletedRows();
    void listsSkipDeletedAndNullMarkIsLive();
    void positionQueriesCoverWholeTable();
    void searchKeyIsOnlyEverAValue_data();
    void searchKeyIsOnlyEverAValue();
    void searchesStopAt200();
    void wordSumsFollowTheFlag();
    void historyKeepsFiftyNewest();
    void statQueries();
    void recycleQueries();

private:
    /* Null between tests: init() creates it and cleanup() resets it. */
    std::unique_ptr<DbFixture> m_db;
};
