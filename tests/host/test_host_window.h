#pragma once

#include <memory>

#include <QObject>

#include "support/server_fixture.h"

// The main window in a real X session with a window manager, driven by the real pointer: the header's "×" quits,
// its border resizes it, a double click on the header or the tab strip maximises and restores it, a drag on them moves
// it.
class TestHostWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void headerCloseButtonQuitsTheProgram_data();
    void headerCloseButtonQuitsTheProgram();
    void bordersResizeTheWindowDownToItsMinimum();
    void doubleClickMaximisesAndDragMoves();
    // Last: it lets the application's quit run for real.
    void closingRightAfterAKeyEndsTheProgram_data();
    void closingRightAfterAKeyEndsTheProgram();

private:
    std::unique_ptr<ServerFixture> m_fixture;
};
