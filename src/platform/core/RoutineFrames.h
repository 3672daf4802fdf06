#pragma once
// Where routine coroutine frames live. A frame given back is kept on a free list of its size
// class and handed to the next routine of that size, so starting a routine in a frame of play
// allocates nothing once as many of its size have been alive at once before. Frames larger
// than the biggest class come from the global heap. Any thread may start or end routines.
//
// Under AddressSanitizer the pool is bypassed: every frame is its own heap block, so a use of
// a destroyed routine's frame is still reported.
#include <cstddef>

namespace platform {

class RoutineFrames {
public:
    static constexpr std::size_t CLASS_SIZE = 64;
    static constexpr std::size_t CLASS_COUNT = 32;  // frames up to 2 KiB are pooled

    static void* Allocate(std::size_t size);
    // `size` is the size the frame was allocated with.
    static void Free(void* frame, std::size_t size) noexcept;
    // Frames waiting on the free lists (for tests).
    static std::size_t PooledCount();
    // Tops every size class up to `frames` waiting frames, for frames up to `largest` bytes:
    // routines started later, up to that many of a size at once, take their frames from the
    // pool. Does nothing where pooling is off.
    static void Reserve(std::size_t frames, std::size_t largest);
    // False in the AddressSanitizer build, where every frame is a heap block of its own.
    static bool Pooling();
};

}  // namespace platform
