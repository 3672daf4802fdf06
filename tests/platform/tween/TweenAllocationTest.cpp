// Running tweens must not allocate: counts every operator new while frames tick. The
// replacements cover every unaligned form, so that sanitizers see matching pairs.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "TweenFixture.h"

// With sanitizers at -O2, g++ 12 inlines these replacements and then takes the free() of
// memory from the replaced operator new for a mismatch; the pairs here are all malloc/free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};

// Out of line so that a debugger can stop on the offending allocation.
[[gnu::noinline]] void CountAllocation() {
    g_allocations.fetch_add(1);
}
}  // namespace

void* operator new(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed))
        CountAllocation();
    if (void* p = std::malloc(size != 0 ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return ::operator new(size, tag);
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

namespace platform::testing {
namespace {

using TweenAllocation = TweenFixture;

TEST_F(TweenAllocation, SteadyStateFramesAllocateNothing) {
    vec3 position(0.0f);
    quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
    int updates = 0;
    for (int i = 0; i < 20; ++i) {
        TweenX(1.0f, 10.0f).SetLoops(-1, LoopType::Yoyo).OnUpdate([&] { ++updates; });
        tweens.To<vec3>([&] { return position; }, [&](vec3 v) { position = v; }, vec3(5.0f), 10.0f);
        tweens
            .To<quat>([&] { return rotation; }, [&](quat q) { rotation = q; },
                      quat(0.0f, 0.0f, 1.0f, 0.0f), 10.0f)
            .SetEase(Curve::EaseInOut(0, 0, 1, 1));
    }
    Sequence seq = tweens.CreateSequence();
    for (int i = 0; i < 5; ++i) {
        seq.Append(TweenY(1.0f, 0.5f)).AppendCallback([&] { ++updates; });
    }
    seq.SetLoops(-1, LoopType::Yoyo);
    Frames(2);  // past the starts, where start values are captured

    g_allocations = 0;
    g_counting = true;
    Frames(600);
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
    EXPECT_GT(updates, 600 * 20);
}

}  // namespace
}  // namespace platform::testing
