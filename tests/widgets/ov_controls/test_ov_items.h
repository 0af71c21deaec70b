/*
 * Declares test cases for slider, title, arrow, tab and drop-down rows; a slot ending in _data
 * builds the rows for the slot whose name it extends.
 */
#pragma once

#include <QObject>

class TestOvItems : public QObject
{
    Q_OBJECT

private slots:
    void sliderLabels_data();
    void sliderLabels();
    void sliderReset_data();
    void sliderReset();
    void sliderClickJumpsAndDragReports();
    void sliderRowShowsTheGivenValue_data();
    void sliderRowShowsTheGivenValue();
    void sliderTrackParts_data();
    void sliderTrackParts();
    void sliderTrackTakesTheMode();
    void rowTitleTipAndTap();
    void arrowParts();
    void tabsFollowTheirObservable();
    void dropDownListsInTheThemeColours_data();
    void dropDownListsInTheThemeColours();
};
