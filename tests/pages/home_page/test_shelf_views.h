/*
 * Declares tests of how covers, group tiles and whole shelves look and react to clicks.
 */
#pragma once

#include <memory>

#include <QObject>

struct ShelfFixture;
class HomePageLogic;
class TestWindow;

// The covers and the list and classic modes.
class TestShelfViews final : public QObject
{
    Q_OBJECT

public:
    TestShelfViews();
    ~TestShelfViews() override;

private slots:
    void init();
    void cleanup();

    void ribbonFollowsTheSettings();
    void shadowNeedsTheSettingAndTheOption();
    void hoverShowsTheCountsReadFromTheDatabase();
    void groupTileShowsAtMostFourCovers();
    void groupTileTakesTheMode();
    void listRowsActByKind();
    void classicCardsActByKind();

private:
    std::unique_ptr<ShelfFixture> m_f;
    std::unique_ptr<TestWindow> m_window;
    // Not owned: the registry holds it, so it is usable from init() until cleanup() clears the
    // registry.
    HomePageLogic *m_logic = nullptr;
};
