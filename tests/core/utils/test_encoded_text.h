/*
 * Declares the Qt Test class for EncodedText::following; it keeps no state between tests.
 */
#pragma once

#include <QObject>

class TestEncodedText : public QObject
{
    Q_OBJECT

private slots:
    void followingEqualsTheWholeTextWork_data();
    void followingEqualsTheWholeTextWork();
    void randomEditsInARowEqualTheWholeTextWork();
};
