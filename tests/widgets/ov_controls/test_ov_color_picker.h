/*
 * Declares the colour picker's test cases; slots ending in _data supply their rows.
 */
#pragma once

#include <QObject>

class TestOvColorPicker : public QObject
{
    Q_OBJECT

private slots:
    void hexField_data();
    void hexField();
    void pastedNumberSignIsRefused();
    void dragInTheAreaReportsEveryMove();
    void swatches_data();
    void swatches();
};
