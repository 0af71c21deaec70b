/*
 * Declares the Qt Test slots for the reading mode's page, with a fixture and a window made anew
 * for each test function and data row. open() and closeReader() are plain members, so the runner
 * does not take them for tests.
 */
#pragma once

#include <memory>

#include <QObject>

#include "pages/book_fixture.h"
#include "support/test_window.h"

class ReaderPage;

class TestReaderPage final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void clockShowsTheTwelveHourTime_data();
    void clockShowsTheTwelveHourTime();
    void startRefusesWhatIsGone();
    void phoneEditorOpensTheReadingModeOnItsChapter();
    void pagesShowHeaderTitleAndFooter();
    void dragTurnsThePageOverTheNextAndClocksShareATimer();
    void keysTurnPagesAcrossArticles();
    void tapsShowAndHideThePanel();
    void catalogueButtonOpensTheSheetOnTheArticleRead();
    void nightModeChangesColoursNotTheCut();
    void fontSizeResetRecutsOnTheFirstPage();
    void stylesLookedAt();

private:
    ReaderPage *open(int chapter);
    void closeReader();

    /* Declared before the window and so destroyed after it, the same order that cleanup() keeps. */
    std::unique_ptr<BookFixture> m_f;
    std::unique_ptr<TestWindow> m_window;
};
