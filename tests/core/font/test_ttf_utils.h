/*
 * Declares a Qt Test suite for font names and font files: each `_data` slot feeds rows to the slot
 * it is named after, and Qt runs init() and cleanup() around every row.
 */
#pragma once

#include <memory>

#include <QObject>

#include "support/test_env.h"

class TestTtfUtils : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void readFontNamePicksByLanguage_data();
    void readFontNamePicksByLanguage();
    void damagedFontThrowsInsteadOfReadingPastTheEnd_data();
    void damagedFontThrowsInsteadOfReadingPastTheEnd();
    void englishFamilyNameOfANameTable_data();
    void englishFamilyNameOfANameTable();
    void utf16beNeedsWholeCodeUnits();
    void folderScanKeepsBigFontFilesOnly();
    void cachedNameIsUsedUntilTheFileChanges();

private:
    std::unique_ptr<TestEnv> m_env;
};
