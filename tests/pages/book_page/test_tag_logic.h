/*
 * Qt Test runs the private slots one by one, in the order they are declared. A slot ending in
 * _data is not a test itself: it runs before the test of the same name and fills its table, and
 * that test then runs once for each row, as undoKeysReachTheTab does.
 */
#pragma once

#include <QObject>

class TestTagLogic final : public QObject
{
    Q_OBJECT

private slots:
    void typingSavesEveryCommitAndRereadsTheRow();
    void aKeystrokeReadsNoStoredTextBack();
    void closingTheTabRightAfterTypingKeepsTheText_data();
    void closingTheTabRightAfterTypingKeepsTheText();
    void closingTheScreenAndQuittingKeepTheText();
    void compositionIsOneSaveAndOneStepWhenCommitted();
    void unchangedResultRecordsNothing();
    void undoKeepsFiftyOneStepsAndRedoFollowsTheRules();
    void undoKeysReachTheTab_data();
    void undoKeysReachTheTab();
    void undoCommitsAnOpenCompositionFirst();
    void programEditsAreOneStepSavedLikeTyping();
    void titleStaysOneLineOfAHundredCharacters();
    void takeOverStartsTheHistoryAfresh();
    void renameElsewhereReachesTheTitleField();
    void wordLimitWarnsOnce_data();
    void wordLimitWarnsOnce();
    void selectionIsCountedAfterItSettles();
    void insertSymbolGoesToTheFocusedField();
    void aLongParagraphIsLaidOutOnlyNearTheView();
    void aLongPasteGoesInBetweenEventsAsOneEdit();
};
