/*
 * Replaces the global new and delete so that allocations can be counted. The forms of new defined
 * here go through Allocate, which adds to g_count while g_active is above zero, and the deletes
 * return the block with free to match its malloc. Both counters are shared by all threads and
 * instances.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {
std::atomic<int> g_active{0};
std::atomic<long> g_count{0};

void* Allocate(std::size_t size) {
    if (g_active.load(std::memory_order_relaxed) > 0) {
        g_count.fetch_add(1, std::memory_order_relaxed);
    }
    // malloc(0) may return null, which would look like a failure here, so one byte is requested
    // instead.
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}
}  // namespace

AllocationCounter::AllocationCounter() {
    // Reset before counting is switched on, or another thread's allocation could be counted and
    // then wiped.
    g_count.store(0);
    g_active.fetch_add(1);
}
AllocationCounter::~AllocationCounter() {
    g_active.fetch_sub(1);
}
long AllocationCounter::Count() const {
    return g_count.load();
}

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
// The nothrow forms too (std::stable_sort's buffer uses them): left to the runtime, their
// blocks would come back through the free() below, which a sanitizer rejects as a mismatch.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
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
