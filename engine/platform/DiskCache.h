#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

/// Files the game can make again, kept between runs: synthesised clips and painted textures in
/// $XDG_CACHE_HOME/nimbrel (else ~/.cache/nimbrel). Each entry is one file named after the item and
/// holds a header (magic, key, payload size, payload checksum) before the bytes. The key is a hash of
/// everything that shapes the item (the generator's source, the compiler, the item's parameters),
/// so a changed generator reads as a miss and its file is rewritten. A short, damaged or foreign
/// file is a miss too, never an error. Safe to call from several threads for different names.
class DiskCache {
public:
    /// 64-bit hash (xxHash XXH3) of bytes, chained through `seed`.
    static uint64_t Hash(const void* data, size_t bytes, uint64_t seed = 0);
    static uint64_t HashText(std::string_view text, uint64_t seed = 0) {
        return Hash(text.data(), text.size(), seed);
    }

    /// The cache folder (not created until something is stored).
    static std::string Dir();
    /// Tests point the cache at a folder of their own; an empty string goes back to the default.
    static void SetDir(const std::string& dir);
    /// Off: every load misses and nothing is written.
    static void SetEnabled(bool enabled);

    /// The file that holds `name` ("audio/click" -> <dir>/audio/click.bin).
    static std::string PathOf(std::string_view name);
    /// Fills `out` (exactly `bytes` long) from the entry `name` when its key, size and checksum all
    /// match; false otherwise, leaving `out` unspecified.
    static bool Load(std::string_view name, uint64_t key, void* out, size_t bytes);
    /// Writes the entry through a temporary file renamed into place, so a killed run leaves either
    /// the old file or the new one. False (logged once at debug level) when the folder is not writable.
    static bool Store(std::string_view name, uint64_t key, const void* data, size_t bytes);
};

} // namespace engine
