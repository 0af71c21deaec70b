/*
 * Declares Qt Test cases as private slots, which the test runner calls in declaration order.
 */
#pragma once

#include <QObject>

class TestOvLineHeightLayout : public QObject
{
    Q_OBJECT

private slots:
    void linesStandOnePitchApartAcrossParagraphs();
    void caretRectAndHitTestRoundTrip();
    void clickBetweenLinesLandsOnTheLineBelow();
    void revealCentresADistantLine();
    /* Runs first and supplies the rows for the slot named without _data. */
    void anEditLaysOutAndRepaintsOnlyItsParagraph_data();
    void anEditLaysOutAndRepaintsOnlyItsParagraph();
    void aParagraphThatGainsALineRepaintsFromItselfDown();
    void aSingleLineScrollsAlongWithTheCaret();
    void repaintedPartsAddUpToTheWholeView();
};
