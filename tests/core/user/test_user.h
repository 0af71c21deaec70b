/*
 * Declares the User parsing tests; each _data slot supplies rows for its namesake.
 */
#pragma once

#include <QObject>

class TestUser : public QObject
{
    Q_OBJECT

private slots:
    void readsTheServerRecord();
    void fieldsAreReadStrictly_data();
    void fieldsAreReadStrictly();
    void jsonTextThatIsNoRecordGivesNone_data();
    void jsonTextThatIsNoRecordGivesNone();
};
