#pragma once

// SQLite's file layer as the program uses it: the default one of the system, with the log's index made safe on a
// full disk. SQLite keeps that index (the "-shm" file beside the database) mapped into memory and grows it by
// writing one byte into each 4 KiB page; on a filesystem with smaller blocks (ext4 under 512 MB has 1 KiB ones)
// the rest of such a page has no block on the disk, and the first write into it through the mapping ends the
// process with SIGBUS when the disk is full. Here every page of the index is given its blocks as it is mapped, and
// a page that cannot get them fails the statement with SQLITE_FULL instead.
class SqliteVfs final
{
public:
    // Makes it the default for every connection of the process; once, before the first connection opens.
    // Thread-safe. Where the system cannot fault pages in ahead (kernels before 5.14) SQLite works as before.
    static void install();

private:
    SqliteVfs() = delete;
};
