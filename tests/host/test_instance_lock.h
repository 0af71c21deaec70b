#pragma once

#include <memory>

#include <QObject>
#include <QProcess>

#include "support/test_env.h"

// The one-copy lock of the real program, started as a writer starts it, against whatever a crash, a power cut, a
// start as another user, a copy of the data folder from another computer or a full disk leaves in its way.
class TestInstanceLock : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // Whatever stands where an earlier version kept its lock file, or at the socket: the start reaches the window
    // (the database is made) and holds the folder, a later start comes to it, and no link is followed.
    void strayFilesNeverBlockTheStart_data();
    void strayFilesNeverBlockTheStart();
    // The writer's start, while root's files (a start with sudo) lie in the data folder: it reaches the window, or
    // the database names why it cannot open.
    void anotherUsersFilesNeverBlockTheStart_data();
    void anotherUsersFilesNeverBlockTheStart();
    // A copy killed on a disk that then fills up or is mounted read-only: the next start names the database's
    // own reason, as after a clean close.
    void killedCopyOnABadDiskLeavesTheTrueCause_data();
    void killedCopyOnABadDiskLeavesTheTrueCause();
    // A copy that holds the folder and does not answer: the later start shows the notice, naming its process.
    void stoppedCopyIsNamedInTheNotice();
    // A process of another user at the socket is neither told anything nor believed; the holder does not answer a
    // process of another user.
    void foreignListenerIsNotBelieved();
    void foreignAskerIsNotAnswered();
    // The notice in the kit's look, light and dark: its text, its button, and the end it brings.
    void noticeShowsWhatToDo();

private:
    QString dataDir() const;
    QString dbPath() const;

    std::unique_ptr<TestEnv> m_env;
};
