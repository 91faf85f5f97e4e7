/*
 * Routes the program's C++ allocations, Bullet's and SQLite's through one shared counter. Only
 * requests for memory are counted, never frees. The total is not reset, so a caller reads it
 * before and after the measured work and subtracts.
 */
#include "alloc_counter.h"

#include <LinearMath/btAlignedAllocator.h>
#include <sqlite3.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

// Constant-initialised, so it already works for allocations made by static constructors in other
// files.
std::atomic<std::uint64_t> allocations{0};

void count() {
    // Relaxed order is enough: the total must be exact, but no other data is synchronised through
    // it.
    allocations.fetch_add(1, std::memory_order_relaxed);
}

// Bullet's aligned allocator takes its raw memory from here.
void* bullet_alloc(std::size_t size) {
    count();
    return std::malloc(size);
}

// SQLite's allocator: its own default, counted.
sqlite3_mem_methods sqlite_default{};
void* sqlite_malloc(int size) {
    count();
    return sqlite_default.xMalloc(size);
}
// A resize counts as one allocation, whether or not the block moves.
void* sqlite_realloc(void* p, int size) {
    count();
    return sqlite_default.xRealloc(p, size);
}

// Installed before main, before SQLite initialises itself or Bullet allocates.
const bool installed = [] {
    btAlignedAllocSetCustom(&bullet_alloc, &std::free);
    // Must come first: the wrappers forward to this saved table, and the copy made from it
    // supplies the entries that are not replaced, such as xFree.
    sqlite3_config(SQLITE_CONFIG_GETMALLOC, &sqlite_default);
    sqlite3_mem_methods counted = sqlite_default;
    counted.xMalloc = &sqlite_malloc;
    counted.xRealloc = &sqlite_realloc;
    if (sqlite3_config(SQLITE_CONFIG_MALLOC, &counted) != SQLITE_OK)
        std::fputs("alloc counter: SQLite started first; its allocations are not counted\n",
                   stderr);
    return true;
}();

}  // namespace

namespace bench {
std::uint64_t allocation_count() {
    return allocations.load(std::memory_order_relaxed);
}
}  // namespace bench

void* operator new(std::size_t size) {
    count();
    // malloc(0) may return null, which would look like a failure here, so at least one byte is
    // requested.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    // The plain form does the counting; counting here too would record each array twice.
    return operator new(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    count();
    const auto a = static_cast<std::size_t>(align);
    // The size is rounded up to a multiple of the alignment, as aligned_alloc expects: 100 bytes
    // aligned to 64 become 128.
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return operator new(size, align);
}
// Both malloc and aligned_alloc memory is released with free, so all the delete forms end the same
// way.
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
