#pragma once

#include <QStringList>

// The program run by the durability test in a process of its own: the host's window and start-up as main() runs
// them, then one role.
//   type <text>: makes a book with one chapter, opens it in the editing screen, types the text into the chapter
//                with key presses and input-method commits, prints "chapter <id>" and keeps running until killed.
//   verify <id> <text>: opens the chapter's book and the chapter, and exits 0 when the editor shows exactly the
//                text, 1 otherwise.
//   keep <text>: as type, with the program's own signal handling and event loop, until the program ends; exits
//                with its status. The lines on its input: "full" (the database may not grow, the preference file
//                cannot be written and a preference changes; answers "full"), "stick" (a database job that never
//                ends; answers "stuck"), "type <text>" (typed; answers "queued" while a save of the chapter waits),
//                "commit <text>" (one input-method commit); "kept" once a save of the chapter failed; "room" (the room
//                comes back, and the process sends itself SIGTERM).
//   notice <picture>: starts, prints the message shown before the main window ("message <title>|<text>", line
//                breaks as "/") and saves the window with it to the picture file; "none" and exits 1 without one.
//   cover <picture>: puts a book with that cover on the shelf and closes the window while the picture is being
//                decoded; ends as main() does.
class DurabilityChild final
{
public:
    static int run(const QStringList &arguments);

private:
    DurabilityChild() = delete;
};
