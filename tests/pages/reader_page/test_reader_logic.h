/*
 * Declares the Qt Test slots that exercise ReaderLogic on a book built by BookFixture. The test
 * runner calls initTestCase() once, then init() and cleanup() around each test function, and feeds
 * styleValues() the rows that styleValues_data() adds. The helpers stay outside the slots section,
 * so they are not run as tests.
 */
#pragma once

#include <memory>

#include <QObject>

#include "pages/book_fixture.h"

class ReaderLogic;

class TestReaderLogic final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void readingSequenceIsCatalogueThenNotes();
    void styleValues_data();
    void styleValues();
    void textStyleAndPageBoxFollowTheSettings();
    void windowHoldsTheArticleAndItsNeighbours();
    void windowFollowsTheReaderForwardAndBack();
    void readerWhoMovesOnKeepsTheWindowAndThePage();
    void firstAndLastArticlesHaveNoNeighbourBeyond();
    void catalogueChoiceKeepsPagesAlreadyCut();
    void recutLandsOnTheFirstPageOfTheArticleRead();
    void orientationChangeRecutsAndClosesThePanel();
    void deletedArticleGivesNoPages();
    void panelFlags();

private:
    // Gives the first three chapters texts of several pages each.
    void writeLongChapters();
    ReaderLogic *openReader(int chapter);
    static QStringList windowArticles();

    std::unique_ptr<BookFixture> m_f;
};
