#pragma once
#include <cstddef>
#include <cstdint>

namespace engine {

/// Bullet's heap. Small blocks (tree nodes, pairs, shapes) return to free lists kept per size and
/// are handed out again, so a world that wakes, sleeps and moves bodies about never reaches malloc
/// once warm. Main thread only, like the rest of physics. Not installed in sanitizer builds, where
/// every Bullet block stays visible to the leak checker.
class BulletAllocator {
public:
    /// Routes Bullet's allocations here; call before the first Bullet object exists.
    static void Install();
    static bool installed();
    /// Blocks taken from the system allocator so far.
    static uint64_t systemAllocations();

private:
    static void* Allocate(size_t size);
    static void Free(void* block);
};

} // namespace engine
