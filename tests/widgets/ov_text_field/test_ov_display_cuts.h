/*
 * Declares a Qt Test case: the runner finds the private slots through the meta-object and runs
 * them in the order declared.
 */
#pragma once

#include <QObject>

class TestOvDisplayCuts : public QObject
{
    Q_OBJECT

private slots:
    void positionsMapBetweenTextAndDocument();
    void documentEditsMoveAndDropCuts();
    void longParagraphsAreCutAndTheTextKeepsNoBreak();
    /* Qt Test doesn't count a slot ending in _data as a test; it calls it first for the rows its
       namesake runs once each. */
    void editsThroughTheViewMatchAFieldWithoutPieces_data();
    void editsThroughTheViewMatchAFieldWithoutPieces();
    void piecesLookLikeTheWholeParagraph();
    void aLongParagraphIsShownWhateverItsLayoutMovesWhilePainting();
    void typingFarIntoAPieceLeavesTheCutsAboveIt();
    void copyAcrossAPieceBoundaryHasNoBreak();
    void typingOverASelectionEndingAtAPieceBoundary_data();
    void typingOverASelectionEndingAtAPieceBoundary();
    void longParagraphsAreLaidOutOnlyNearTheView();
    void keysTakeWholeCharacters_data();
    void keysTakeWholeCharacters();
    void cutsStandBetweenWholeCharacters();
};
