/*
 * Declares Qt Test slots for finding and replacing; the class holds no state, so each case builds
 * its own book or tab.
 */
#pragma once

#include <QObject>

class TestFindReplace final : public QObject
{
    Q_OBJECT

private slots:
    void findNumbersTitleThenBodyAndWraps();
    void titleMatchesNeedNoTitleField();
    void replaceSingleAdvancesThroughTheMatches();
    void replaceSingleUsesTheTextAsItIsNow();
    void replaceArticleIsOneStep();
    void replaceChecksTheTexts_data();
    void replaceChecksTheTexts();
    void newTabFindsWhatTheBarShows();
    void wholeBookReplaceStoresEveryArticle();
};
