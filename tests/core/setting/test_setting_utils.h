/*
 * Declares a Qt Test class for settings. Qt Test calls init and cleanup around each test function,
 * and once per row where a slot ending in _data supplies rows to the slot it is named after.
 */
#pragma once

#include <memory>

#include <QObject>

#include "support/test_env.h"

class TestSettingUtils : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everySettingHasItsKeyKindAndDefault();
    void enumerationTexts();
    void unknownStoredTextReadsAsDefaultAndStays_data();
    void unknownStoredTextReadsAsDefaultAndStays();
    void themeMode();
    void setValueStoresBeforeItNotifies();
    void unsavableSetValueIsShownAndKept();
    void editorColours();
    void editorLayoutSizes();
    void storedLayoutNumbersReadWithinTheirRanges_data();
    void storedLayoutNumbersReadWithinTheirRanges();

private:
    std::unique_ptr<TestEnv> m_env;
};
