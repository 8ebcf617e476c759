// Replaces the global allocation functions to count heap allocations. Linked
// only into programs that report allocations per frame.

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/base/AllocCounter.h"

namespace {
// Constant-initialised, so allocations made by static constructors that run earlier are counted
// too. Relaxed order is enough because the count guards no other data.
std::atomic<std::uint64_t> gAllocations{0};

std::uint64_t readCounter() {
    return gAllocations.load(std::memory_order_relaxed);
}

// Its constructor runs during static initialisation and connects the counter to allocationCount
// without a call from the program. The hook's own nullptr is set before any constructor runs, so
// it cannot overwrite this.
struct InstallHook {
    InstallHook() { engine::allocationCounterHook = &readCounter; }
} gInstallHook;

void* countedAlloc(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure; new must give a real pointer
    // even for 0 bytes, so 1 is asked for.
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}

void* countedAlignedAlloc(std::size_t n, std::align_val_t al) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    const auto a = static_cast<std::size_t>(al);
    // Rounds the size up to a multiple of the alignment, as aligned_alloc expects: 20 bytes at
    // alignment 16 become (20 + 15) / 16 * 16 = 32.
    if (void* p = std::aligned_alloc(a, (n + a - 1) / a * a))
        return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) {
    return countedAlloc(n);
}
void* operator new[](std::size_t n) {
    return countedAlloc(n);
}
void* operator new(std::size_t n, std::align_val_t al) {
    return countedAlignedAlloc(n, al);
}
void* operator new[](std::size_t n, std::align_val_t al) {
    return countedAlignedAlloc(n, al);
}
// Memory from malloc and from aligned_alloc both goes back through free, so every form of delete
// below does the same and ignores size and alignment.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
// The nothrow forms too: the standard library pairs them with the plain delete.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    // Counts by itself instead of calling countedAlloc, which throws; here a failure comes back as
    // null.
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& tag) noexcept {
    // Forwards to the single-object form, which does the counting, so an array is counted once.
    return operator new(n, tag);
}
void* operator new(std::size_t n, std::align_val_t al, const std::nothrow_t&) noexcept {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    const auto a = static_cast<std::size_t>(al);
    return std::aligned_alloc(a, (n + a - 1) / a * a);
}
void* operator new[](std::size_t n, std::align_val_t al, const std::nothrow_t& tag) noexcept {
    return operator new(n, al, tag);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
