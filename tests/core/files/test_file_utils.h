/*
 * Declares two test classes that share one test program; their slots are defined in two different
 * source files. Qt Test calls init() and cleanup() around every test and feeds a slot from the
 * _data slot of the same name.
 */
#pragma once

#include <memory>

#include <QObject>

#include "support/recording_ui_bridge.h"
#include "support/test_env.h"

class TestFileUtils : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void foldersFollowTheEnvironment();
    void getExtension_data();
    void getExtension();
    void isLocalFile_data();
    void isLocalFile();
    void toValidFileName_data();
    void toValidFileName();
    void saveTxtFileWritesUnderTheFolderItself();
    void copyCreatesFoldersAndReplaces();
    void createFileReplacesOrSaysWhy();
    void saveToPickedPlace();
    void reasonsReadTheSameInEitherLanguage();
    void unwritablePlaceIsToldInChinese_data();
    void unwritablePlaceIsToldInChinese();

private:
    /* Created in init() and dropped in cleanup(), so no files carry over between tests. */
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<UiRecorder> m_ui;
};

class TestZipExtractor : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void unpacksFilesAndFolders();
    void writesNothingOutsideTheFolder();
    void refusesArchivesBeyondTheLimits();
    void brokenArchiveSaysWhy();

private:
    std::unique_ptr<TestEnv> m_env;
};
