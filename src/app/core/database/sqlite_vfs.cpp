#include "core/database/sqlite_vfs.h"

#include <cerrno>
#include <cstring>
#include <mutex>

#include <sys/mman.h>
#include <unistd.h>

#include <sqlite3.h>

namespace {

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

// One open file: ours in front, the system layer's own right behind it in the same allocation.
struct GuardedFile
{
    sqlite3_file base;
    sqlite3_file *real;
    // Only for a main database opened for writing: its index file, whose pages are given their blocks.
    bool guardsIndex;
    char *indexPath;
};

sqlite3_vfs *s_system = nullptr;
sqlite3_vfs s_vfs;
sqlite3_io_methods s_methods;

sqlite3_file *realOf(sqlite3_file *file)
{
    return reinterpret_cast<GuardedFile *>(file)->real;
}

int xClose(sqlite3_file *file)
{
    auto *guarded = reinterpret_cast<GuardedFile *>(file);
    const int rc = guarded->real->pMethods->xClose(guarded->real);
    sqlite3_free(guarded->indexPath);
    guarded->indexPath = nullptr;
    return rc;
}

int xRead(sqlite3_file *file, void *buffer, int amount, sqlite3_int64 offset)
{
    return realOf(file)->pMethods->xRead(realOf(file), buffer, amount, offset);
}

int xWrite(sqlite3_file *file, const void *buffer, int amount, sqlite3_int64 offset)
{
    return realOf(file)->pMethods->xWrite(realOf(file), buffer, amount, offset);
}

int xTruncate(sqlite3_file *file, sqlite3_int64 size)
{
    return realOf(file)->pMethods->xTruncate(realOf(file), size);
}

int xSync(sqlite3_file *file, int flags)
{
    return realOf(file)->pMethods->xSync(realOf(file), flags);
}

int xFileSize(sqlite3_file *file, sqlite3_int64 *size)
{
    return realOf(file)->pMethods->xFileSize(realOf(file), size);
}

int xLock(sqlite3_file *file, int level)
{
    return realOf(file)->pMethods->xLock(realOf(file), level);
}

int xUnlock(sqlite3_file *file, int level)
{
    return realOf(file)->pMethods->xUnlock(realOf(file), level);
}

int xCheckReservedLock(sqlite3_file *file, int *result)
{
    return realOf(file)->pMethods->xCheckReservedLock(realOf(file), result);
}

int xFileControl(sqlite3_file *file, int op, void *argument)
{
    return realOf(file)->pMethods->xFileControl(realOf(file), op, argument);
}

int xSectorSize(sqlite3_file *file)
{
    return realOf(file)->pMethods->xSectorSize(realOf(file));
}

int xDeviceCharacteristics(sqlite3_file *file)
{
    return realOf(file)->pMethods->xDeviceCharacteristics(realOf(file));
}

bool isOutOfSpace(int error)
{
    return error == ENOSPC || error == EDQUOT;
}

int xShmMap(sqlite3_file *file, int region, int regionSize, int extend, void volatile **pages)
{
    auto *guarded = reinterpret_cast<GuardedFile *>(file);
    const int rc = guarded->real->pMethods->xShmMap(guarded->real, region, regionSize, extend, pages);
    // Growing the index by its one byte a page failed for want of room: the disk is full, not unwritable.
    if (rc == SQLITE_IOERR_SHMSIZE && isOutOfSpace(errno))
        return SQLITE_FULL;
    if (rc != SQLITE_OK || !guarded->guardsIndex || !*pages)
        return rc;
    // Faults every page in for writing now, which gives it its blocks; where that would have raised SIGBUS, the
    // call fails with EFAULT instead. An index that cannot be written at all is left to SQLite to report.
    void *start = const_cast<void *>(static_cast<volatile void *>(*pages));
    if (madvise(start, size_t(regionSize), MADV_POPULATE_WRITE) == 0 || errno != EFAULT)
        return rc;
    if (guarded->indexPath && access(guarded->indexPath, W_OK) != 0)
        return rc;
    // SQLite keeps a page it was handed even with the error, and would write into it later (the checkpoint at
    // close runs the rebuilding again): it gets none, so it asks again, and fails again, until there is room.
    *pages = nullptr;
    return SQLITE_FULL;
}

int xShmLock(sqlite3_file *file, int offset, int count, int flags)
{
    return realOf(file)->pMethods->xShmLock(realOf(file), offset, count, flags);
}

void xShmBarrier(sqlite3_file *file)
{
    realOf(file)->pMethods->xShmBarrier(realOf(file));
}

int xShmUnmap(sqlite3_file *file, int deleteFlag)
{
    return realOf(file)->pMethods->xShmUnmap(realOf(file), deleteFlag);
}

// A file of the system layer without memory-mapped reads answers that it has none to give.
int xFetch(sqlite3_file *file, sqlite3_int64 offset, int amount, void **pages)
{
    if (realOf(file)->pMethods->iVersion < 3) {
        *pages = nullptr;
        return SQLITE_OK;
    }
    return realOf(file)->pMethods->xFetch(realOf(file), offset, amount, pages);
}

int xUnfetch(sqlite3_file *file, sqlite3_int64 offset, void *pages)
{
    if (realOf(file)->pMethods->iVersion < 3)
        return SQLITE_OK;
    return realOf(file)->pMethods->xUnfetch(realOf(file), offset, pages);
}

int xOpen(sqlite3_vfs *, const char *name, sqlite3_file *file, int flags, int *outFlags)
{
    auto *guarded = reinterpret_cast<GuardedFile *>(file);
    guarded->real = reinterpret_cast<sqlite3_file *>(guarded + 1);
    guarded->guardsIndex = false;
    guarded->indexPath = nullptr;
    int opened = 0;
    const int rc = s_system->xOpen(s_system, name, guarded->real, flags, &opened);
    if (outFlags)
        *outFlags = opened;
    // A file the system layer did not open has no methods, and SQLite then calls none of ours either.
    if (!guarded->real->pMethods) {
        file->pMethods = nullptr;
        return rc;
    }
    file->pMethods = &s_methods;
    if ((flags & SQLITE_OPEN_MAIN_DB) && (opened & SQLITE_OPEN_READWRITE) && name) {
        guarded->guardsIndex = true;
        guarded->indexPath = sqlite3_mprintf("%s-shm", name);
    }
    return rc;
}

} // namespace

void SqliteVfs::install()
{
    static std::once_flag s_once;
    std::call_once(s_once, [] {
        s_system = sqlite3_vfs_find(nullptr);
        if (!s_system || s_system->iVersion < 1)
            return;
        s_vfs = *s_system;
        s_vfs.zName = "plumeo";
        s_vfs.szOsFile = int(sizeof(GuardedFile)) + s_system->szOsFile;
        s_vfs.xOpen = &xOpen;
        s_vfs.pNext = nullptr;
        s_methods = sqlite3_io_methods{3, &xClose, &xRead, &xWrite, &xTruncate, &xSync, &xFileSize, &xLock, &xUnlock,
            &xCheckReservedLock, &xFileControl, &xSectorSize, &xDeviceCharacteristics, &xShmMap, &xShmLock,
            &xShmBarrier, &xShmUnmap, &xFetch, &xUnfetch};
        sqlite3_vfs_register(&s_vfs, 1);
    });
}
