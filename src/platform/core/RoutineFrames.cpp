/*
 * Recycles coroutine frames through one free list per size class, all behind a single mutex.
 * Allocate pops a waiting block or asks the heap for one of the full class size, and Free pushes
 * it back under the class computed from the same size, so a different size there would file the
 * block in the wrong list. Reserve fills the lists ahead of time.
 */
#include "platform/core/RoutineFrames.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define COILRUN_ROUTINE_FRAMES_UNPOOLED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define COILRUN_ROUTINE_FRAMES_UNPOOLED 1
#endif
#endif

namespace platform {
namespace {

// The link is written over the start of the waiting block, so the lists need no memory of their
// own.
struct FreeFrame {
    FreeFrame* next;
};

// Pooled frames are never given back to the heap: the pool holds at most as many as were
// alive at once, and it lives as long as the process (it is never destroyed, so a routine
// ending during static destruction still finds it).
struct Pool {
    std::mutex mutex;
    std::array<FreeFrame*, RoutineFrames::CLASS_COUNT> heads{};
    std::size_t pooled = 0;
};

Pool& ThePool() {
    static Pool* pool = new Pool();
    return *pool;
}

#ifndef COILRUN_ROUTINE_FRAMES_UNPOOLED
constexpr std::size_t kLargest = RoutineFrames::CLASS_SIZE * RoutineFrames::CLASS_COUNT;

// 1 to 64 bytes give class 0, 65 gives 1 and 2048 gives 31, the last. Callers keep the size within
// kLargest, as a larger one would index past `heads`.
std::size_t ClassOf(std::size_t size) {
    return size == 0 ? 0 : (size - 1) / RoutineFrames::CLASS_SIZE;
}
#endif

}  // namespace

void* RoutineFrames::Allocate(std::size_t size) {
#ifndef COILRUN_ROUTINE_FRAMES_UNPOOLED
    if (size <= kLargest) {
        const std::size_t c = ClassOf(size);
        Pool& pool = ThePool();
        {
            std::lock_guard<std::mutex> lock(pool.mutex);
            if (FreeFrame* f = pool.heads[c]) {
                pool.heads[c] = f->next;
                --pool.pooled;
                return f;
            }
        }
        // The full class size rather than `size`: a 100-byte frame gets 128 bytes, so its block
        // can later hold any frame of class 1.
        return ::operator new((c + 1) * CLASS_SIZE);
    }
#endif
    return ::operator new(size);
}

void RoutineFrames::Free(void* frame, std::size_t size) noexcept {
    if (frame == nullptr)
        return;
#ifndef COILRUN_ROUTINE_FRAMES_UNPOOLED
    if (size <= kLargest) {
        const std::size_t c = ClassOf(size);
        Pool& pool = ThePool();
        std::lock_guard<std::mutex> lock(pool.mutex);
        auto* f = static_cast<FreeFrame*>(frame);
        f->next = pool.heads[c];
        pool.heads[c] = f;
        ++pool.pooled;
        return;
    }
#endif
    (void)size;
    ::operator delete(frame);
}

bool RoutineFrames::Pooling() {
#ifdef COILRUN_ROUTINE_FRAMES_UNPOOLED
    return false;
#else
    return true;
#endif
}

void RoutineFrames::Reserve(std::size_t frames, std::size_t largest) {
#ifndef COILRUN_ROUTINE_FRAMES_UNPOOLED
    const std::size_t classes = ClassOf(std::min(largest, kLargest)) + 1;
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> lock(pool.mutex);
    for (std::size_t c = 0; c < classes; ++c) {
        std::size_t waiting = 0;
        // Counting stops at `frames`, so a long list is not walked to its end.
        for (FreeFrame* f = pool.heads[c]; f != nullptr && waiting < frames; f = f->next)
            ++waiting;
        for (; waiting < frames; ++waiting) {
            auto* f = static_cast<FreeFrame*>(::operator new((c + 1) * CLASS_SIZE));
            f->next = pool.heads[c];
            pool.heads[c] = f;
            ++pool.pooled;
        }
    }
#else
    (void)frames;
    (void)largest;
#endif
}

// Stays 0 where pooling is off, as nothing is put on the lists then.
std::size_t RoutineFrames::PooledCount() {
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> lock(pool.mutex);
    return pool.pooled;
}

}  // namespace platform
