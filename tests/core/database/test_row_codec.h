/*
 * Declares a Qt Test suite without init() or cleanup(), since its tests share no state.
 */
#pragma once

#include <QObject>

class TestRowCodec : public QObject
{
    Q_OBJECT

private slots:
    void fromJsonIsStrict_data();
    void fromJsonIsStrict();
    void toJsonHoldsOnlyStoredFields();
    void roundTripThroughJson();
};
