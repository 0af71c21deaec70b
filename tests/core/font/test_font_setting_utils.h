/*
 * Declares the Qt Test class for the editor font settings. init() and cleanup() surround every
 * test function and data row, so the members start afresh each time. A slot ending in _data
 * supplies the rows for the slot of the same name.
 */
#pragma once

#include <memory>

#include <QObject>
#include <QStringList>

#include "support/recording_ui_bridge.h"
#include "support/test_env.h"

class TestFontSettingUtils : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pickerListIsMappedDedupedAndSorted();
    void defaultEntryWithoutInstalledFamilies();
    void installedChineseFamiliesAreListedAndDrawn();
    void eachInstalledFamilyIsOfferedOnce();
    void hostFailuresReachTheCaller();
    void sortOrder_data();
    void sortOrder();
    void chosenFontFileIsUsedAfterRestart();
    void resetGoesBackToTheSystemFont();
    void brokenFontFileLeavesTheNameWithoutRegistering();
    void entrySplitsBeforeThePath_data();
    void entrySplitsBeforeThePath();
    void fontFileWhoseNameHoldsTheSeparatorSurvivesRestart();
    void choosingTheSameFileAgainRegistersItOnce();
    void onlyRegularFilesOfAFontsSizeAreRead_data();
    void onlyRegularFilesOfAFontsSizeAreRead();
    void refusedFontKeepsThePreviousChoice();

private:
    void answerFamilies(const QStringList &families);
    QString fontFolder() const;

    /* Declared before m_ui, so it is also destroyed after it, as in cleanup(). */
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<UiRecorder> m_ui;
    QByteArray m_home;
    QStringList m_calls;
};
