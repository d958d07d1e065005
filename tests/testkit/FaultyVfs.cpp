/*
 * Wraps SQLite's default VFS so that a test can make opens, reads and writes fail with a chosen
 * result code. Install must run before a database is opened under the wrapper's name. Open places
 * the real file right behind its own File and hands SQLite kMethods, whose functions go through F
 * to the real file. The fault codes are shared by all files of this VFS and looked at on each
 * call, so a fault can begin or end while a database is open.
 */
#include "tests/testkit/FaultyVfs.h"

#include <sqlite3.h>

#include <cstring>

namespace testkit {

namespace {
// SQLite keeps the pointer it is given at registration, so this object must have static lifetime.
sqlite3_vfs g_vfs;
sqlite3_vfs* g_real = nullptr;

// `base` must stay the first member: SQLite passes a sqlite3_file pointer, and F casts it back to
// File.
struct File {
    sqlite3_file base;
    sqlite3_file* real; // follows this struct in the same block
};
File* F(sqlite3_file* f) { return reinterpret_cast<File*>(f); }

int Close(sqlite3_file* f) {
    int rc = F(f)->real->pMethods ? F(f)->real->pMethods->xClose(F(f)->real) : SQLITE_OK;
    return rc;
}
int Read(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
    // The fault returns before the real file is touched, so `buf` is left as it was.
    if (FaultyVfs::readFails) return FaultyVfs::readFails;
    return F(f)->real->pMethods->xRead(F(f)->real, buf, n, off);
}
int Write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
    if (FaultyVfs::writeFails) return FaultyVfs::writeFails;
    return F(f)->real->pMethods->xWrite(F(f)->real, buf, n, off);
}
// Shares writeFails with Write, so one code blocks both. Sync, the locks and the calls below have
// no fault and still reach the real file.
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    if (FaultyVfs::writeFails) return FaultyVfs::writeFails;
    return F(f)->real->pMethods->xTruncate(F(f)->real, size);
}
int Sync(sqlite3_file* f, int flags) { return F(f)->real->pMethods->xSync(F(f)->real, flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return F(f)->real->pMethods->xFileSize(F(f)->real, size); }
int Lock(sqlite3_file* f, int l) { return F(f)->real->pMethods->xLock(F(f)->real, l); }
int Unlock(sqlite3_file* f, int l) { return F(f)->real->pMethods->xUnlock(F(f)->real, l); }
int CheckLock(sqlite3_file* f, int* out) { return F(f)->real->pMethods->xCheckReservedLock(F(f)->real, out); }
int Control(sqlite3_file* f, int op, void* arg) { return F(f)->real->pMethods->xFileControl(F(f)->real, op, arg); }
int SectorSize(sqlite3_file* f) { return F(f)->real->pMethods->xSectorSize(F(f)->real); }
int Device(sqlite3_file* f) { return F(f)->real->pMethods->xDeviceCharacteristics(F(f)->real); }
int ShmMap(sqlite3_file* f, int pg, int sz, int extend, void volatile** out) {
    return F(f)->real->pMethods->xShmMap(F(f)->real, pg, sz, extend, out);
}
int ShmLock(sqlite3_file* f, int off, int n, int flags) {
    return F(f)->real->pMethods->xShmLock(F(f)->real, off, n, flags);
}
void ShmBarrier(sqlite3_file* f) { F(f)->real->pMethods->xShmBarrier(F(f)->real); }
int ShmUnmap(sqlite3_file* f, int del) { return F(f)->real->pMethods->xShmUnmap(F(f)->real, del); }

// Version 2 ends at xShmUnmap, so SQLite does not use the two null entries, xFetch and xUnfetch.
// Without them pages are not memory-mapped, which would bypass Read and its fault.
const sqlite3_io_methods kMethods = {2,        Close,     Read,     Write,      Truncate,   Sync,
                                     FileSize, Lock,      Unlock,   CheckLock,  Control,    SectorSize,
                                     Device,   ShmMap,    ShmLock,  ShmBarrier, ShmUnmap,   nullptr,
                                     nullptr};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = F(f);
    // SQLite calls xClose after a failed open only if pMethods is set, so null here keeps Close
    // away from a file that never opened.
    file->base.pMethods = nullptr;
    if (FaultyVfs::openFails) return FaultyVfs::openFails;
    // Install asked for room for both parts. If File takes 16 bytes and the real file 120, SQLite
    // allocates 136 and the real one starts at byte 16.
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    std::memset(file->real, 0, static_cast<size_t>(g_real->szOsFile));
    const int rc = g_real->xOpen(g_real, name, file->real, flags, outFlags);
    if (rc == SQLITE_OK) file->base.pMethods = &kMethods;
    return rc;
}
// The real functions get g_real, not the wrapper, because they expect their own VFS object.
int Delete(sqlite3_vfs*, const char* name, int sync) { return g_real->xDelete(g_real, name, sync); }
int Access(sqlite3_vfs*, const char* name, int flags, int* out) { return g_real->xAccess(g_real, name, flags, out); }
int FullPath(sqlite3_vfs*, const char* name, int n, char* out) { return g_real->xFullPathname(g_real, name, n, out); }
int Random(sqlite3_vfs*, int n, char* out) { return g_real->xRandomness(g_real, n, out); }
int SleepFor(sqlite3_vfs*, int us) { return g_real->xSleep(g_real, us); }
int Now(sqlite3_vfs*, double* out) { return g_real->xCurrentTime(g_real, out); }
int LastError(sqlite3_vfs*, int n, char* out) { return g_real->xGetLastError(g_real, n, out); }
int Now64(sqlite3_vfs*, sqlite3_int64* out) { return g_real->xCurrentTimeInt64(g_real, out); }
} // namespace

void FaultyVfs::Install() {
    // Comes before the early return, so a repeated Install still clears the faults.
    Clear();
    if (g_real) return;
    g_real = sqlite3_vfs_find(nullptr);
    g_vfs = {};
    g_vfs.iVersion = 2;
    g_vfs.szOsFile = static_cast<int>(sizeof(File)) + g_real->szOsFile;
    g_vfs.mxPathname = g_real->mxPathname;
    g_vfs.zName = kName;
    g_vfs.xOpen = Open;
    g_vfs.xDelete = Delete;
    g_vfs.xAccess = Access;
    g_vfs.xFullPathname = FullPath;
    g_vfs.xRandomness = Random;
    g_vfs.xSleep = SleepFor;
    g_vfs.xCurrentTime = Now;
    g_vfs.xGetLastError = LastError;
    g_vfs.xCurrentTimeInt64 = Now64;
    // The 0 keeps the real VFS as the default, so connections that name no VFS are unaffected.
    sqlite3_vfs_register(&g_vfs, 0);
}

} // namespace testkit
