/*
 * Declares the slots QTest finds through the meta-object and runs; a slot ending in _data supplies
 * the rows for the slot it is named after.
 */
#pragma once

#include <QObject>

class TestOvChartUtils : public QObject
{
    Q_OBJECT

private slots:
    void axisTopIsRoundFigure_data();
    void axisTopIsRoundFigure();
    void timeLabelsThinOut_data();
    void timeLabelsThinOut();
    void valueLabelsAreTidy_data();
    void valueLabelsAreTidy();
    void axisNumbersAreShort_data();
    void axisNumbersAreShort();
    void paletteWraps();
    void pieSkipsZerosAndKeepsListIndex_data();
    void pieSkipsZerosAndKeepsListIndex();
    void pieShareOfEmptyTotal();
};
