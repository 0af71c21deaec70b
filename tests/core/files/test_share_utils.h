/*
 * Declares the tests for sharing and for picking images. The sharing tests also need a UiRecorder,
 * because their outcomes show up as toasts and loading notices; the image tests check returned
 * values and files, so a TestEnv is enough.
 */
#pragma once

#include <memory>

#include <QObject>

#include "support/recording_ui_bridge.h"
#include "support/test_env.h"

class TestShareUtils : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void textFileIsWrittenInTheTempFolderAndShared();
    void screenshotShareReportsEveryOutcome();
    void screenshotSaveReportsEveryOutcome();

private:
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<UiRecorder> m_ui;
};

class TestImagePickUtils : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void frameKeepsTheAspectRatio_data();
    void frameKeepsTheAspectRatio();
    void cropKeepsJpegAndMakesPngOtherwise();
    void pickGoesThroughDialogThenCropper();
    void localAssetsDecode();

private:
    std::unique_ptr<TestEnv> m_env;
};
