#pragma once

#include <memory>

#include <QObject>

#include "support/server_fixture.h"

// The editing screen in a real X session with a window manager, driven by the real pointer and keyboard: the events
// come in the order the X server gives them (the focus before the press that gave it), and what the writer typed is
// read back from the database.
class TestHostEditor : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstClickIntoTheBodyPutsTheCaretThere();

private:
    std::unique_ptr<ServerFixture> m_fixture;
};
