/*
 * Declares one Qt Test class for several unrelated small helpers; the framework finds and runs its
 * private slots by name.
 */
#pragma once

#include <QObject>

class TestSmallUtils : public QObject
{
    Q_OBJECT

private slots:
    void hexToColor_data();
    void hexToColor();
    void colorComponents();
    void redKey_data();
    void redKey();
    void readBool_data();
    void readBool();
    void readIntAndStr();
    void createUUID();
    void convertAndScale();
    void timingLog();
    void poolErrorsReachTheCaller();
};
