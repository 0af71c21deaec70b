#pragma once

#include <QString>

// A real fault of the program's open database, as a writer's machine makes it, from construction until lift() or
// destruction:
// - Full: the database may not grow (SQLite's page limit at its present size, after its free pages are given back),
//   so a save that needs more room fails with "database or disk is full";
// - Busy: another connection holds the write lock (BEGIN IMMEDIATE), so a write fails once SQLite's busy timeout
//   has passed.
// GUI thread; the database is AppDb's, open.
class DbFault final
{
public:
    enum class Kind
    {
        Full,
        Busy,
    };

    explicit DbFault(Kind kind);
    ~DbFault();
    DbFault(const DbFault &) = delete;
    DbFault &operator=(const DbFault &) = delete;

    // Whether the fault took hold.
    bool isActive() const { return m_active; }
    // Ends the fault; safe to call again.
    void lift();
    // Ends a Full fault without waiting: the page limit goes with a job queued now, so every database job issued
    // later finds room. A process that must not run its event loop meanwhile (a retry timer would fire) uses it.
    void liftQueued();

private:
    Kind m_kind;
    QString m_connection;
    bool m_active = false;
};
