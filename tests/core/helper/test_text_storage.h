/*
 * Declares the tests of how article text is stored, from exact bytes to log and memory use.
 * Cleanup also restores the idle checkpoint delay, which one test changes.
 */
#pragma once

#include <memory>

#include <QObject>

#include "helper_fixture.h"

class TestTextStorage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void saveStoresTheTextAsUtf8AndReadsNoTextBack_data();
    void saveStoresTheTextAsUtf8AndReadsNoTextBack();
    void editsInARowAreStoredAsTheFieldHoldsThem();
    void savesOnlyAppendToTheLogUntilThePause();
    void savesOfALongTextGiveTheirMemoryBack();

private:
    std::unique_ptr<HelperFixture> m_f;
};
