// A SQLite file-system shim in the manner of SQLite's own crash tests: every write, truncate, sync and delete of
// a database or journal, and every step of the store's atomic replace, is one numbered point.
#include "tests/crash/FaultInjection.h"

#include <csignal>
#include <cstring>
#include <sqlite3.h>
#include <string>

#include "engine/FileUtils.h"

namespace faults {

namespace {

// The counters below are shared by the SQLite methods and the engine's write hook, so file steps
// of both kinds draw their numbers from one sequence in the order they happen.
Mode mode = Mode::Count;
// Points are numbered from 1, so a target of 0 never kills, while in Fail mode it refuses every
// point.
int target = 0;
int passed = 0;
bool active = false;
// Null until the first install(), which also makes it the mark that the shim is already
// registered.
sqlite3_vfs* real = nullptr;
sqlite3_vfs shim;

// True when the point may go ahead.
bool pass()
{
    // The shim stays registered after uninstall(), so its calls still come here and must go
    // through uncounted.
    if (!active)
        return true;
    // Counted before the test, so the step itself has not begun: with Kill at 3, two steps are
    // done and the third never starts.
    ++passed;
    // SIGKILL cannot be caught, so no destructor or exit handler gets to tidy the files.
    if (mode == Mode::Kill && passed == target)
        std::raise(SIGKILL);
    // Fail at 3 lets points 1 and 2 through and refuses 3, 4 and all after them.
    return !(mode == Mode::Fail && passed >= target);
}

bool engineHook(const char*, const std::string&) { return pass(); }

// SQLite hands back a sqlite3_file pointer that is cast to this type, so `base` must stay the
// first member.
struct File {
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* inner(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

// A real file without methods was never opened and has nothing to close.
int xClose(sqlite3_file* f) { return inner(f)->pMethods ? inner(f)->pMethods->xClose(inner(f)) : SQLITE_OK; }
int xRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 off)
{
    return inner(f)->pMethods->xRead(inner(f), buf, n, off);
}
int xWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off)
{
    // A refused write never reaches the real file.
    return pass() ? inner(f)->pMethods->xWrite(inner(f), buf, n, off) : SQLITE_FULL;
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    return pass() ? inner(f)->pMethods->xTruncate(inner(f), size) : SQLITE_IOERR_TRUNCATE;
}
int xSync(sqlite3_file* f, int flags)
{
    return pass() ? inner(f)->pMethods->xSync(inner(f), flags) : SQLITE_IOERR_FSYNC;
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) { return inner(f)->pMethods->xFileSize(inner(f), size); }
int xLock(sqlite3_file* f, int level) { return inner(f)->pMethods->xLock(inner(f), level); }
int xUnlock(sqlite3_file* f, int level) { return inner(f)->pMethods->xUnlock(inner(f), level); }
int xCheckReservedLock(sqlite3_file* f, int* out) { return inner(f)->pMethods->xCheckReservedLock(inner(f), out); }
int xFileControl(sqlite3_file* f, int op, void* arg) { return inner(f)->pMethods->xFileControl(inner(f), op, arg); }
int xSectorSize(sqlite3_file* f) { return inner(f)->pMethods->xSectorSize(inner(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return inner(f)->pMethods->xDeviceCharacteristics(inner(f)); }

// Version 1 methods only: no shared memory (the player database keeps a rollback journal) and no memory maps.
const sqlite3_io_methods kMethods = {
    1,
    xClose,
    xRead,
    xWrite,
    xTruncate,
    xSync,
    xFileSize,
    xLock,
    xUnlock,
    xCheckReservedLock,
    xFileControl,
    xSectorSize,
    xDeviceCharacteristics,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

// Opening is not a point, even when it creates the file.
int vfsOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags)
{
    File* file = reinterpret_cast<File*>(f);
    // The real file lies directly behind this struct, in the room that install() asks for through
    // szOsFile.
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    std::memset(file->real, 0, real->szOsFile);
    int rc = real->xOpen(real, name, file->real, flags, outFlags);
    // SQLite closes a file even after a failed open if its methods are set, so they are set just
    // when the real ones are.
    file->base.pMethods = file->real->pMethods ? &kMethods : nullptr;
    return rc;
}

int vfsDelete(sqlite3_vfs*, const char* name, int syncDir)
{
    // In SQLite's rollback mode, deleting the journal can be the very step that commits.
    return pass() ? real->xDelete(real, name, syncDir) : SQLITE_IOERR_DELETE;
}

int vfsAccess(sqlite3_vfs*, const char* name, int flags, int* out) { return real->xAccess(real, name, flags, out); }
int vfsFullPathname(sqlite3_vfs*, const char* name, int n, char* out)
{
    return real->xFullPathname(real, name, n, out);
}
int vfsRandomness(sqlite3_vfs*, int n, char* out) { return real->xRandomness(real, n, out); }
int vfsSleep(sqlite3_vfs*, int micro) { return real->xSleep(real, micro); }
int vfsCurrentTime(sqlite3_vfs*, double* out) { return real->xCurrentTime(real, out); }
int vfsGetLastError(sqlite3_vfs*, int n, char* out)
{
    return real->xGetLastError ? real->xGetLastError(real, n, out) : 0;
}

} // namespace

void install(Mode how, int at)
{
    if (!real) {
        // Must come before the registration below; afterwards the default would be the shim, and
        // its calls would forward to themselves.
        real = sqlite3_vfs_find(nullptr);
        shim = sqlite3_vfs{};
        shim.iVersion = 1;
        shim.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
        shim.mxPathname = real->mxPathname;
        shim.zName = "grumbo-faults";
        shim.xOpen = vfsOpen;
        shim.xDelete = vfsDelete;
        shim.xAccess = vfsAccess;
        shim.xFullPathname = vfsFullPathname;
        shim.xRandomness = vfsRandomness;
        shim.xSleep = vfsSleep;
        shim.xCurrentTime = vfsCurrentTime;
        shim.xGetLastError = vfsGetLastError;
        // The 1 makes the shim the default, so databases opened from now on without a named file
        // system use it; connections already open do not.
        sqlite3_vfs_register(&shim, 1);
    }
    mode = how;
    target = at;
    passed = 0;
    active = true;
    engine::FileUtils::setWriteHook(engineHook);
}

void uninstall()
{
    active = false;
    engine::FileUtils::setWriteHook(nullptr);
}

// Includes the points that Fail mode refused.
int count() { return passed; }

} // namespace faults
