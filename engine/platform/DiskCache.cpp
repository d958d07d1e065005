/*
 * Stores blobs as one file each, a header followed by the raw payload, and accepts them again only
 * when every header field agrees with what the caller expects. Store fills the header with the
 * same key, size and hash that Load compares, so the two must change together. The folder setting
 * is read and set under a mutex, while the file work itself runs outside it.
 */
#include "engine/platform/DiskCache.h"

#include "engine/core/Log.h"

// Header-only use of the library: no shared object for the loader to map at start-up.
#define XXH_INLINE_ALL
#include <xxhash.h>

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>

namespace engine {

namespace {

// Exactly eight characters with no terminator, so it is copied and compared by size, not as a C
// string.
constexpr char kMagic[8] = {'N', 'M', 'B', 'R', 'C', 'A', 'C', '1'};

struct Header {
    char magic[8];
    uint64_t key;
    uint64_t bytes;
    uint64_t checksum;
};
// The struct is written as it lies in memory, so padding would change the file format: 8 + 3 * 8 =
// 32.
static_assert(sizeof(Header) == 32);

// Never destroyed: a worker may still store an entry while the process exits.
std::mutex& Mutex() {
    static auto* m = new std::mutex;
    return *m;
}
std::string& DirSetting() { // guarded by Mutex(); empty: the default
    static auto* dir = new std::string;
    return *dir;
}
std::atomic<bool> g_enabled{true};

std::string DefaultDir() {
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg)
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::filesystem::path(home) / ".cache";
    else
        base = std::filesystem::temp_directory_path();
    return (base / "nimbrel").string();
}

// Closes on scope exit, which lets Load return from any branch; a failed open leaves f null and
// nothing is closed.
struct File {
    std::FILE* f;
    explicit File(std::FILE* file) : f(file) {}
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File() {
        if (f) std::fclose(f);
    }
};

} // namespace

uint64_t DiskCache::Hash(const void* data, size_t bytes, uint64_t seed) {
    return XXH3_64bits_withSeed(data, bytes, seed);
}

std::string DiskCache::Dir() {
    std::lock_guard lock(Mutex());
    std::string& dir = DirSetting();
    if (dir.empty()) dir = DefaultDir();
    // The copy is made while the lock is held, since SetDir may change the string right after.
    return dir;
}

void DiskCache::SetDir(const std::string& dir) {
    std::lock_guard lock(Mutex());
    DirSetting() = dir;
}

void DiskCache::SetEnabled(bool enabled) {
    g_enabled = enabled;
}

std::string DiskCache::PathOf(std::string_view name) {
    return Dir() + "/" + std::string(name) + ".bin";
}

bool DiskCache::Load(std::string_view name, uint64_t key, void* out, size_t bytes) {
    if (!g_enabled || !out) return false;
    const std::string path = PathOf(name);
    File file(std::fopen(path.c_str(), "rb"));
    if (!file.f) return false;
    Header h{};
    // The order matters: the size must match before the payload is read into out, and fgetc must
    // then find the end, so trailing bytes fail too.
    const char* why = nullptr;
    if (std::fread(&h, sizeof h, 1, file.f) != 1 || std::memcmp(h.magic, kMagic, sizeof kMagic) != 0)
        why = "not ours";
    else if (h.key != key)
        why = "made by another generator";
    else if (h.bytes != bytes)
        why = "of another size";
    else if (std::fread(out, 1, bytes, file.f) != bytes || std::fgetc(file.f) != EOF)
        why = "cut short or too long";
    else if (Hash(out, bytes) != h.checksum)
        why = "damaged";
    if (why) {
        Log::Debug("cache: {} is {}; making it again", path, why);
        return false;
    }
    return true;
}

bool DiskCache::Store(std::string_view name, uint64_t key, const void* data, size_t bytes) {
    if (!g_enabled || !data) return false;
    const std::filesystem::path path = PathOf(name);
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    // The process id keeps two running copies from writing into the same temporary file.
    const std::string tmp = path.string() + ".tmp" + std::to_string(::getpid());
    bool ok = false;
    {
        File file(std::fopen(tmp.c_str(), "wb"));
        if (file.f) {
            Header h{};
            std::memcpy(h.magic, kMagic, sizeof kMagic);
            h.key = key;
            h.bytes = bytes;
            h.checksum = Hash(data, bytes);
            ok = std::fwrite(&h, sizeof h, 1, file.f) == 1 && std::fwrite(data, 1, bytes, file.f) == bytes;
            // Flushing brings out write errors still hidden in the buffer, such as a full disk,
            // before the rename; it stands first so it runs even after a failed write.
            ok = std::fflush(file.f) == 0 && ok;
        }
    }
    if (ok) {
        std::filesystem::rename(tmp, path, ec);
        ok = !ec;
    }
    if (!ok) {
        std::filesystem::remove(tmp, ec);
        // exchange returns the previous value, so only the first failure of the run is logged.
        static std::atomic<bool> logged{false};
        if (!logged.exchange(true))
            Log::Debug("cache: could not write {}; the game makes it again next run", path.string());
    }
    return ok;
}

} // namespace engine
