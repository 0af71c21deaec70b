/*
 * Declares a Qt Test suite for how the editor is drawn: row lines, font weights, background
 * colours, effects and pictures. Qt Test runs the private slots itself, with init() and cleanup()
 * around the test functions, and a slot ending in _data supplies the rows for the test of the same
 * name.
 */
#pragma once

#include <memory>

#include <QColor>
#include <QObject>
#include <QSize>

#include "support/recording_ui_bridge.h"
#include "support/test_env.h"

// The painters of the editor's look: lined paper, the background with its effects, the weight routines.
class TestEditorLook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void rowLineGeometry_data();
    void rowLineGeometry();
    void rowLineDrawsOnlyWhatIsVisible();
    void rowLineFollowsTheSettings();
    void rowLineOffLeavesTheViewAlone();
    void fontWeightRoutines_data();
    void fontWeightRoutines();
    void backgroundColour_data();
    void backgroundColour();
    void backgroundEffects_data();
    void backgroundEffects();
    void backgroundFramesAreCached();
    void lateFrameNeverReplacesNewerBackground();
    void pictureDecodedAtShownSize();
    void builtInPicturesKeepTheirAspect();
    void assetPathsOnlyFromResources();
    void everyNamedPictureIsCompiledIn();
    void blurSpreadsEvenly();

private:
    QString writePicture(const QString &name, QColor colour, QSize size = QSize(40, 30));

    // Members are destroyed in reverse order, so m_ui goes before m_env when both are still set.
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<UiRecorder> m_ui;
};
