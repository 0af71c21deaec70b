/*
 * Declares a Qt Test suite for the book helper. Qt Test runs init before and cleanup after each
 * test function, and again for each data row, so set-up belongs there; copyCover gets its rows
 * from copyCover_data.
 */
#pragma once

#include <memory>

#include <QObject>

#include "helper_fixture.h"

class TestBookHelper : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void insertPlacesBookAfterLargestSeq();
    void removeSendsWholeBookToBin();
    void updateMoveAndSortKeepOtherFields();
    void shelfAlsoListsBooksOfGoneGroups();
    void dissolveGroupPutsBooksAtShelfEnd();
    void groupCountersAndSort();
    void sortSkipsRowsDeletedMeanwhile();
    void detailTexts();
    void catalogueGroupsChaptersByVolume();
    void catalogueReadsChaptersOnce();
    void copyCover_data();
    void copyCover();

private:
    Group addGroup(const QString &name, qint64 seq);
    Book addBook(const QString &name, const QString &groupId, qint64 seq);

    std::unique_ptr<HelperFixture> m_f;
};
