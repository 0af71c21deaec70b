/*
 * Declares the dialog test slots that Qt Test finds and runs in this order; a slot ending in _data
 * fills the rows for the slot of the same name without that ending.
 */
#pragma once

#include <QObject>

class TestDialogUtils : public QObject
{
    Q_OBJECT

private slots:
    void centerDialogResultIsAwaited_data();
    void centerDialogResultIsAwaited();
    void barrierAndBackFollowDismissible_data();
    void barrierAndBackFollowDismissible();
    void closingNamesItsOwnLayer();
    void closedDialogGivesTheKeysBack_data();
    void closedDialogGivesTheKeysBack();
    void cardStopsAtWindowAndBodyScrolls();
    void cardWithoutHeaderOrFooter();
    void bottomSheetReturnsAtOnceAndForcesDark();
    void blurPopupClosesOnBarrier();
    void partsFollowTheirFlags();
    void windowGoneCompletesTask();
};
