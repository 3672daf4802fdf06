#pragma once
// Time-sliced routines as C++20 coroutines. A routine is a function returning Routine that
// co_awaits one of: NextFrame{}, WaitSeconds{s}, WaitSecondsRealtime{s}, WaitUntil{cond},
// WaitWhile{cond}, WaitFor{asyncOp}, EndOfFrame{}, or another Routine (which then runs to its
// end first). Routines run on a RoutineRunner (see RoutineScheduler.h).
//
// g++ 12 destroys the temporaries of a co_await expression twice: write routines as member
// or free functions taking their parameters by value (never lambda coroutines with
// captures), and keep awaiter arguments trivially destructible (see WaitUntil).
#include <exception>
#include <type_traits>
#include <utility>

#include "platform/core/AsyncOperation.h"
#include "platform/core/Coroutine.h"
#include "platform/core/RoutineFrames.h"

namespace platform {

enum class WaitKind {
    None,
    NextFrame,
    Seconds,
    SecondsRealtime,
    Until,
    While,
    Async,
    EndOfFrame,
    Child
};

class Routine {
public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    struct promise_type {
        WaitKind wait = WaitKind::None;
        long long stampTick = 0;  // scheduler tick at which the wait began
        double target = 0.0;      // clock value for timed waits
        float seconds = 0.0f;
        // WaitUntil / WaitWhile: the condition lives in the awaiter, inside the suspended
        // coroutine frame, so testing it neither copies nor allocates.
        bool (*condition)(void*) = nullptr;
        void* conditionContext = nullptr;
        const IAsyncOperation* operation = nullptr;
        Handle child;
        std::exception_ptr exception;

        // Frames come from the routine frame pool, so a routine started in a frame of play
        // (a camera blend, a delayed effect) does not reach the heap once the pool is warm.
        static void* operator new(std::size_t size) { return RoutineFrames::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            RoutineFrames::Free(frame, size);
        }

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
    };

    Routine() = default;
    explicit Routine(Handle h) : _h(h) {}
    Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(_h); }
    // Hands the coroutine frame to the scheduler, which destroys it.
    Handle Release() { return std::exchange(_h, {}); }

    // Awaiting a routine runs it as a child: it starts at once, and the caller resumes in the
    // same step in which the child ends.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        void await_suspend(Handle parent) noexcept {
            auto& p = parent.promise();
            p.wait = WaitKind::Child;
            p.child = child;
        }
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

private:
    void Reset() {
        if (_h)
            _h.destroy();
        _h = {};
    }
    Handle _h;
};

namespace detail {
template <WaitKind K>
struct SimpleWait {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept { h.promise().wait = K; }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes in the routine stage of the next frame.
struct NextFrame : detail::SimpleWait<WaitKind::NextFrame> {};
// Resumes in this frame's end-of-frame stage (after rendering).
struct EndOfFrame : detail::SimpleWait<WaitKind::EndOfFrame> {};

// Scaled game time; a wait of 0 or less still yields one frame.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        h.promise().wait = WaitKind::Seconds;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};

// Unscaled time: runs on while the game is paused or slowed.
struct WaitSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        h.promise().wait = WaitKind::SecondsRealtime;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};

// Tested once per frame in the routine stage; no wait at all when already true.
//   co_await WaitUntil{[this] { return _ready; }};
// The condition must be trivially destructible (capture pointers, references or plain
// values): g++ 12 destroys a co_await's awaiter temporary twice, which is harmless only for
// such types.
template <class F>
struct WaitUntil {
    static_assert(std::is_trivially_destructible_v<F>,
                  "WaitUntil conditions may capture only pointers, references and plain values");
    F condition;
    bool await_ready() { return condition(); }
    void await_suspend(Routine::Handle h) noexcept {
        h.promise().wait = WaitKind::Until;
        h.promise().condition = [](void* c) { return (*static_cast<F*>(c))(); };
        h.promise().conditionContext = &condition;
    }
    void await_resume() const noexcept {}
};
template <class F>
WaitUntil(F) -> WaitUntil<F>;

template <class F>
struct WaitWhile {
    static_assert(std::is_trivially_destructible_v<F>,
                  "WaitWhile conditions may capture only pointers, references and plain values");
    F condition;
    bool await_ready() { return !condition(); }
    void await_suspend(Routine::Handle h) noexcept {
        h.promise().wait = WaitKind::While;
        h.promise().condition = [](void* c) { return !(*static_cast<F*>(c))(); };
        h.promise().conditionContext = &condition;
    }
    void await_resume() const noexcept {}
};
template <class F>
WaitWhile(F) -> WaitWhile<F>;

// Waits until the operation reports done. The operation must outlive the wait.
struct WaitFor {
    const IAsyncOperation& operation;
    bool await_ready() const { return operation.IsDone(); }
    void await_suspend(Routine::Handle h) noexcept {
        h.promise().wait = WaitKind::Async;
        h.promise().operation = &operation;
    }
    void await_resume() const noexcept {}
};

}  // namespace platform
