/*
 * Declares the Qt Test class for editor themes and layout values. Its members live for one test
 * each: init creates the environment and then the recorder, and tests steer the dark mode query
 * through a plain flag.
 */
#pragma once

#include <memory>

#include <QObject>

#include "support/recording_ui_bridge.h"
#include "support/test_env.h"

class TestEditorThemeUtils : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void builtInThemes_data();
    void builtInThemes();
    void backgroundValues_data();
    void backgroundValues();
    void backgroundPerModeAndOrientation_data();
    void backgroundPerModeAndOrientation();
    void unusableStoredBackgroundReadsAsDefault();
    void setThemeWritesItsOwnMode_data();
    void setThemeWritesItsOwnMode();
    void setEditorBgKeepsTheOtherMode();
    void pickedPictureIsCopiedIntoEditorBg();
    void failedCopyChangesNothing();
    void layoutValues();
    void marginsLeaveRoomForText_data();
    void marginsLeaveRoomForText();

private:
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<UiRecorder> m_ui;
    /* The answer of the query that init installs; changing it takes effect at the next call. */
    bool m_dark = false;
};
