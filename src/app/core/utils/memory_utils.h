#pragma once

#include <QtGlobal>

// The memory that saves of long texts leave behind. Each such save makes buffers of the whole text (its bytes, the
// database's record of it) on the worker pool and the database thread; freed, they stay with the allocator of the
// thread that made them, tens of megabytes over a few saves of a chapter of a million characters.
class MemoryUtils final
{
public:
    // A text this long leaves buffers worth giving back.
    static constexpr qsizetype longText = 100'000;
    // How long saves of long texts must pause before the memory goes back: giving it back during typing would
    // only make the next save take it from the system again, page by page.
    static constexpr int pauseMs = 1000;

    // How many allocator arenas the program's threads share.
    static constexpr int arenas = 2;

    // Called first thing, before any thread starts: the threads share `arenas` allocator arenas instead of taking one
    // each. The whole-text buffers one save frees are then taken again by the next save, on whichever thread it runs,
    // rather than left scattered over an arena per thread, among live blocks where no trim can give them back.
    static void shareArenas();
    // Called after a save of a text of this length: once saves of long texts pause, the allocator gives the
    // memory it holds free back to the system. GUI thread.
    static void afterSave(qsizetype length);
    // Gives the free memory of every thread's allocator back to the system now. Any thread.
    static void releaseFree();

private:
    MemoryUtils() = delete;
};
