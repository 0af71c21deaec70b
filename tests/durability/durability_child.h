#pragma once

#include <QStringList>

// The program run by the durability test in a process of its own: the host's window and start-up as main() runs
// them, then one role.
//   type <text>: makes a book with one chapter, opens it in the editing screen, types the text into the chapter
//                with key presses and input-method commits, prints "chapter <id>" and keeps running until killed.
//   verify <id> <text>: opens the chapter's book and the chapter, and exits 0 when the editor shows exactly the
//                text, 1 otherwise.
class DurabilityChild final
{
public:
    static int run(const QStringList &arguments);

private:
    DurabilityChild() = delete;
};
