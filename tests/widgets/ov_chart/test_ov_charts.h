/*
 * Declares the slots that exercise the drawn charts; QTest runs them in this order, and the _data
 * slots supply rows for the slots they are named after.
 */
#pragma once

#include <QObject>

class TestOvCharts : public QObject
{
    Q_OBJECT

private slots:
    void lineTapShowsAndHidesTooltip();
    void lineDrawsShortSeries_data();
    void lineDrawsShortSeries();
    void barHitsWholeColumn();
    void barStandsInForEmptyList();
    void pieHoverFollowsListIndex_data();
    void pieHoverFollowsListIndex();
    void pieWithoutSectionsKeepsLegend();
    void pieLegendKeepsThePiesSpace();
    void darkModeKeepsThePlotDark_data();
    void darkModeKeepsThePlotDark();
    void grabGallery();
};
