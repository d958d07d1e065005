/*
 * Size-class pool behind Bullet's allocation hooks: a request of up to 1024 bytes is rounded up to
 * a 16-byte step and served from that class's free list, or from malloc when the list is empty.
 * Larger blocks use malloc and free directly. The header before each block tells Free which way it
 * goes.
 */
#include "engine/physics/BulletAllocator.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define NIMBREL_POOL_BULLET 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NIMBREL_POOL_BULLET 0
#endif
#endif
#ifndef NIMBREL_POOL_BULLET
#define NIMBREL_POOL_BULLET 1
#endif

namespace engine {

namespace {
constexpr size_t kGrain = 16;      // bytes per size class step
constexpr size_t kLargest = 1024;  // larger blocks go straight to malloc
constexpr size_t kClasses = kLargest / kGrain + 1;
constexpr uint32_t kUnpooled = 0xffffffffu;

/// Sits before every block: its size class. 16 bytes keep the block 16-aligned.
struct alignas(16) Header {
    uint32_t sizeClass;
};

struct FreeBlock {
    FreeBlock* next;
};

FreeBlock* gFree[kClasses] = {};
uint64_t gSystem = 0;
bool gInstalled = false;
} // namespace

void* BulletAllocator::Allocate(size_t size) {
    // Rounds up: 16 bytes are class 1, 17 are class 2 and 1024 are class 64, the last index of
    // gFree.
    size_t cls = (size + kGrain - 1) / kGrain;
    if (size > kLargest) {
        ++gSystem;
        auto* h = static_cast<Header*>(std::malloc(sizeof(Header) + size));
        if (!h) throw std::bad_alloc();
        h->sizeClass = kUnpooled;
        return h + 1;
    }
    if (FreeBlock* b = gFree[cls]) {
        gFree[cls] = b->next;
        return b;
    }
    ++gSystem;
    auto* h = static_cast<Header*>(std::malloc(sizeof(Header) + cls * kGrain + kGrain));
    if (!h) throw std::bad_alloc();
    h->sizeClass = static_cast<uint32_t>(cls);
    return h + 1;
}

void BulletAllocator::Free(void* block) {
    if (!block) return;
    Header* h = static_cast<Header*>(block) - 1;
    if (h->sizeClass == kUnpooled) {
        std::free(h);
        return;
    }
    auto* b = static_cast<FreeBlock*>(block);
    // The link overwrites the freed block's own first bytes while the header before it keeps its
    // class, so Allocate can hand the block out again as it is.
    b->next = gFree[h->sizeClass];
    gFree[h->sizeClass] = b;
}

void BulletAllocator::Install() {
    if (!NIMBREL_POOL_BULLET || gInstalled) return;
    gInstalled = true;
    btAlignedAllocSetCustom(&Allocate, &Free);
}

bool BulletAllocator::installed() { return gInstalled; }
uint64_t BulletAllocator::systemAllocations() { return gSystem; }

} // namespace engine
