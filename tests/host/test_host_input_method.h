#pragma once

#include <memory>

#include <QObject>

#include "support/server_fixture.h"

// The editing screen's keys under the fcitx5 input method, in a real X session with its real Qt frontend: the
// keys reach the program the way the method hands them on.
class TestHostInputMethod : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void editingShortcutsWorkUnderTheInputMethod();
    void pinyinTypedIntoALongParagraphIsShownAndStored();

private:
    std::unique_ptr<ServerFixture> m_fixture;
};
