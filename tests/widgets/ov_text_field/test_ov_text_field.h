/*
 * Declares a QtTest class whose private slots run in the order declared.
 */
#pragma once

#include <QObject>

class TestOvTextField : public QObject
{
    Q_OBJECT

private slots:
    /* QtTest calls a slot ending in _data first, to fill the table of rows, then runs the slot of
       the same name once per row; renaming just one of a pair parts the test from its rows. */
    void typingReportsEachCommit();
    void compositionReportsOnceWhenCommitted_data();
    void compositionReportsOnceWhenCommitted();
    void compositionSplitsFindMatches();
    void findMatchesFollowTheInputMethod();
    void programWritesAreNotEdits();
    void maxLengthLimitsInputOnly_data();
    void maxLengthLimitsInputOnly();
    void overLongTextCanStillShrink();
    void singleLineSubmitsAndDropsBreaks();
    void leadingZeroWidthNoBreakSpaceStays_data();
    void leadingZeroWidthNoBreakSpaceStays();
    void aNewFieldTakesTheTextOver();
    void tabKeys_data();
    void tabKeys();
    void menuEntriesFollowTheField();
    void rightClickOpensTheKitMenu();
    void focusWithoutACaretPutsItWhereThePressWas_data();
    void focusWithoutACaretPutsItWhereThePressWas();
    void findMarksOnlyTheVisibleMatches();
    void looksRight();
};
