/*
 * Declares the main window's test class. QTest runs its private slots in the order declared, with
 * init() and cleanup() around each data row, and takes the rows from the slot of the same name
 * ending in _data.
 */
#pragma once

#include <memory>

#include <QObject>

#include "desktop_fixture.h"

// The main window: header, navigation, pages, start-up work and the lock check.
class TestMainPageDesktop : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startShowsTheShelfWithItsHeader();
    void pageDecidesTitlePillAndHighlight_data();
    void pageDecidesTitlePillAndHighlight();
    void headerEntriesOpenTheirScreens();
    void userRowShowsTheSignedInUser();
    void updateMarkFollowsTheUpdateCheck();
    void headerMovesAndMaximisesTheWindow();
    void escapeNeverAsksToQuit();
    void startupJobsFailAlone_data();
    void startupJobsFailAlone();
    void lockCoversTheWindowBeforeItPaints();

private:
    // Lives from init() to cleanup(), so no window or database is shared between rows.
    std::unique_ptr<DesktopFixture> m_f;
};
