/*
 * Declares a QtTest class whose test slots run one at a time between init() and cleanup(), sharing
 * only the fixture in m_f, which those two create and destroy.
 */
#pragma once

#include <memory>

#include <QObject>

#include "desktop_fixture.h"

// The discovery page, the settings page and the appearance dialog.
class TestSettingPages : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void discoveryCardsOpenTheirTools();
    void lockRadiosFollowTheSetting();
    void versionRowChecksForUpdates();
    void policyAndAboutRowsOpenTheWebsite();
    void modeBoxesShowTheStoredMode();
    void unsavableModeChangeIsShownAndKept();
    void presetsApplyAtOnce();

private:
    MainPageDesktop *openPage(int page);

    std::unique_ptr<DesktopFixture> m_f;
};
