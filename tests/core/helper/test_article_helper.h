/*
 * Declares the Qt Test suite for article and volume helpers; Qt calls init() and cleanup() around
 * each test slot, so `m_f` holds a new fixture for every test.
 */
#pragma once

#include <memory>

#include <QObject>

#include "helper_fixture.h"

class TestArticleHelper : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void insertTakesNextSeqOfWholeTable();
    void updateWritesOnlyItsFieldsOfTheStoredRow();
    void textSaveFeedsStatisticsOnlyForChapters();
    void saveOfDeletedOrRemovedArticle();
    void moveToVolumeFirstAndLast();
    void sortWritesPositions();
    void removeBinsTheStoredRowOnce();
    void removeVolumeBinsItsChapters();
    void replaceWithBookRewritesEveryArticle();

private:
    std::unique_ptr<HelperFixture> m_f;
};
