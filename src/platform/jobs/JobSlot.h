#pragma once
#include <cstddef>
#include <cstdint>
#include <exception>
#include <new>
#include <utility>

#include "platform/jobs/IJob.h"

namespace platform {

// One scheduled job: either a caller-owned IJob or a callable stored in the slot itself.
struct JobSlot {
    // Callables up to this size are stored in place; larger ones are boxed on the heap.
    static constexpr std::size_t INLINE_SIZE = 64;

    template <class Fn, class F>
    void Emplace(F&& f) {
        if constexpr (sizeof(Fn) <= INLINE_SIZE && alignof(Fn) <= alignof(std::max_align_t)) {
            ::new (static_cast<void*>(storage)) Fn(std::forward<F>(f));
            run = [](JobSlot& s) { (*std::launder(reinterpret_cast<Fn*>(s.storage)))(); };
            destroy = [](JobSlot& s) { std::launder(reinterpret_cast<Fn*>(s.storage))->~Fn(); };
        } else {
            Fn* boxed = new Fn(std::forward<F>(f));
            ::new (static_cast<void*>(storage)) Fn*(boxed);
            run = [](JobSlot& s) { (**std::launder(reinterpret_cast<Fn**>(s.storage)))(); };
            destroy = [](JobSlot& s) { delete *std::launder(reinterpret_cast<Fn**>(s.storage)); };
        }
    }

    // Written by the scheduling thread before the slot is queued, read by the thread that
    // runs it.
    IJob* job = nullptr;
    void (*run)(JobSlot&) = nullptr;
    void (*destroy)(JobSlot&) = nullptr;
    alignas(std::max_align_t) unsigned char storage[INLINE_SIZE];

    // Written by the running thread, read by the waiter once the slot is Done.
    std::exception_ptr error;

    // Guarded by the core's lock.
    // Deferred: filled, not queued; it runs when its handle is completed.
    enum class State : std::uint8_t { Free, Reserved, Pending, Deferred, Running, Done };
    State state = State::Free;
    // Queued for the workers (not deferred), until Wait collects it.
    bool published = false;
    std::uint32_t generation = 0;
    std::uint32_t next = 0;  // free list or queue link
    std::uint32_t prev = 0;  // queue link
};

}  // namespace platform
