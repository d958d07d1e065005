#pragma once

namespace testkit {

/// An SQLite VFS named "faulty" over the default one that fails on demand, to play a full disk, an
/// I/O error or a refused open against the store. Pass FaultyVfs::kName to Prefs::Open.
class FaultyVfs {
public:
    static constexpr const char* kName = "faulty";
    /// Registers the VFS (once) and clears every fault.
    static void Install();
    /// SQLite result codes returned instead of the real call; 0 lets the call through.
    static inline int openFails = 0;
    static inline int readFails = 0;
    static inline int writeFails = 0;
    static void Clear() { openFails = readFails = writeFails = 0; }
};

} // namespace testkit
