/*
 * Qt Test runs these private slots as the tests of the text editing controller; a slot ending in
 * _data supplies the rows for the test it is named after.
 */
#pragma once

#include <QObject>

class TestOvTextEditingController : public QObject
{
    Q_OBJECT

private slots:
    void mirrorFollowsEveryEdit_data();
    void mirrorFollowsEveryEdit();
    void setTextRewritesOnlyTheChangedRange();
    void findMatches_data();
    void findMatches();
    void findResetsTheCurrentMatch();
    void findMatchesFollowRandomEdits_data();
    void findMatchesFollowRandomEdits();
    void changedRangeHoldsEveryDifference();
    void aLongInsertIsEvenedOutStepByStep_data();
    void aLongInsertIsEvenedOutStepByStep();
};
