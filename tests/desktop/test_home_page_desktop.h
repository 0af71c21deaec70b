#pragma once

#include <memory>

#include <QObject>

#include "desktop_fixture.h"

// The shelf page of the main window: the sign-in tip, the shelf modes, the empty view and the shelf menu.
class TestHomePageDesktop : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tipShowsOnlyAfterMoreThanFifteenDays_data();
    void tipShowsOnlyAfterMoreThanFifteenDays();
    void tipDismissedForFifteenDays();
    void tipTakesTheMode();
    void shelfFollowsTheMode_data();
    void shelfFollowsTheMode();
    void rightClickOnTheFreeAreaOpensTheShelfMenu();

private:
    std::unique_ptr<DesktopFixture> m_f;
};
