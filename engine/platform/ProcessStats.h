#pragma once

namespace engine {

/// What the process costs the machine, for logs and the stats overlay.
class ProcessStats {
public:
    /// Resident set size in KiB; 0 where /proc is missing.
    static long ResidentKb();
};

} // namespace engine
