/*
 * Declares tests of the home shelf's list: its order, the events that reload it, overlapping
 * reloads and unsubscribing.
 */
#pragma once

#include <memory>

#include <QObject>

struct ShelfFixture;

class TestHomePageLogic final : public QObject
{
    Q_OBJECT

public:
    TestHomePageLogic();
    /* Defined in the .cpp, where ShelfFixture is a complete type. */
    ~TestHomePageLogic() override;

private slots:
    void init();
    void cleanup();

    void listsGroupsThenShelfBooksThenOrphans();
    void reloadsOnTheEventsItShows_data();
    void reloadsOnTheEventsItShows();
    void reloadIssuedLastWins();
    void cancelledSubscriptionStopsReloading();

private:
    std::unique_ptr<ShelfFixture> m_f;
};
