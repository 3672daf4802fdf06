/*
 * A slot goes from Reserve, through filling by the caller, to Publish or Defer, then is run by
 * RunNext or Wait, and Wait puts it back on the free list. State and links change under the lock,
 * but the job itself runs with the lock released, so a job may schedule or wait for others. Slots
 * refer to each other by index, with NONE ending a list.
 */
#include "platform/jobs/JobCore.h"

#include <fmt/format.h>

#include "platform/core/Errors.h"

namespace platform {

JobCore::JobCore() {
    AddChunk();
}

void JobCore::AddChunk() {
    _chunks[_chunkCount] = std::make_unique<JobSlot[]>(CHUNK_SIZE);
    // The second chunk has base 64: slot 127 is pushed first and 64 last, so _freeHead ends at 64.
    std::uint32_t base = _chunkCount * CHUNK_SIZE;
    ++_chunkCount;
    // Lowest index on top, so the first slots are reused first.
    for (std::uint32_t i = CHUNK_SIZE; i-- > 0;) {
        SlotAt(base + i).next = _freeHead;
        _freeHead = base + i;
    }
}

JobCore::Reservation JobCore::Reserve() {
    std::lock_guard lock(_mutex);
    if (_stopping)
        throw InvalidOperationError("job scheduled on a job system that was shut down");
    if (_freeHead == NONE) {
        if (_chunkCount == MAX_CHUNKS) {
            throw InvalidOperationError(
                fmt::format("more than {} jobs in flight at once", MAX_CHUNKS * CHUNK_SIZE));
        }
        AddChunk();
    }
    std::uint32_t index = _freeHead;
    JobSlot& slot = SlotAt(index);
    _freeHead = slot.next;
    slot.state = JobSlot::State::Reserved;
    // The generation is copied under the lock; together with the index it names this one use of
    // the slot.
    return {&slot, index, slot.generation};
}

void JobCore::Unreserve(std::uint32_t index) {
    std::lock_guard lock(_mutex);
    Free(index);
}

int JobCore::Publish(std::uint32_t index) {
    int inFlight = 0;
    {
        std::lock_guard lock(_mutex);
        JobSlot& slot = SlotAt(index);
        slot.state = JobSlot::State::Pending;
        slot.published = true;
        inFlight = ++_publishedInFlight;
        slot.next = NONE;
        slot.prev = _queueTail;
        if (_queueTail == NONE) {
            _queueHead = index;
        } else {
            SlotAt(_queueTail).next = index;
        }
        _queueTail = index;
    }
    // Notified after the lock is released, so the woken worker does not run straight into it.
    _workReady.notify_one();
    return inFlight;
}

void JobCore::Defer(std::uint32_t index) {
    std::lock_guard lock(_mutex);
    SlotAt(index).state = JobSlot::State::Deferred;
}

void JobCore::Execute(JobSlot& slot) {
    try {
        if (slot.job != nullptr) {
            slot.job->Execute();
        } else {
            slot.run(slot);
        }
    } catch (...) {
        // Kept for Wait to rethrow: an exception that left a worker's thread function would end
        // the process.
        slot.error = std::current_exception();
    }
    // The stored callable is destroyed even when it threw, and before the slot is marked Done, so
    // its captures are gone when the waiter returns. A caller-owned IJob has no destroy function.
    if (slot.destroy != nullptr)
        slot.destroy(slot);
    // Execute tries job first, so a pointer left here would run in place of a callable stored in
    // the slot's next use.
    slot.job = nullptr;
    slot.run = nullptr;
    slot.destroy = nullptr;
}

// Needs the lock. It works anywhere in the queue, because Wait may claim a job from the middle.
void JobCore::Unlink(std::uint32_t index) {
    JobSlot& slot = SlotAt(index);
    if (slot.prev == NONE) {
        _queueHead = slot.next;
    } else {
        SlotAt(slot.prev).next = slot.next;
    }
    if (slot.next == NONE) {
        _queueTail = slot.prev;
    } else {
        SlotAt(slot.next).prev = slot.prev;
    }
}

void JobCore::Free(std::uint32_t index) {
    JobSlot& slot = SlotAt(index);
    slot.state = JobSlot::State::Free;
    // Makes older handles stale: one holding generation 0 finds 1 here, so IsDone answers true and
    // Wait returns.
    ++slot.generation;
    slot.next = _freeHead;
    _freeHead = index;
}

bool JobCore::RunNext() {
    std::unique_lock lock(_mutex);
    // The condition is checked again after each wake-up, since Wait may have taken the job this
    // worker was woken for.
    _workReady.wait(lock, [this] { return _queueHead != NONE || _stopping; });
    if (_queueHead == NONE)
        return false;
    std::uint32_t index = _queueHead;
    Unlink(index);
    JobSlot& slot = SlotAt(index);
    slot.state = JobSlot::State::Running;
    lock.unlock();

    Execute(slot);

    lock.lock();
    slot.state = JobSlot::State::Done;
    // Read in the same locked section that sets Done: a waiter arriving later sees Done and does
    // not sleep. Once the lock is released the slot may be freed and reused, so it is not touched
    // again.
    bool anyoneWaiting = _waiters > 0;
    lock.unlock();
    // Waiters for different slots share one condition, so all are woken and each checks its own
    // slot.
    if (anyoneWaiting)
        _jobDone.notify_all();
    return true;
}

void JobCore::Wait(std::uint32_t index, std::uint32_t generation) {
    std::unique_lock lock(_mutex);
    JobSlot& slot = SlotAt(index);
    if (slot.generation != generation)
        return;
    if (slot.state == JobSlot::State::Pending || slot.state == JobSlot::State::Deferred) {
        // Nobody has started it: run it here rather than sit idle, which also keeps a job
        // that waits for another job from starving a pool whose workers are all waiting.
        if (slot.state == JobSlot::State::Pending)
            Unlink(index);
        slot.state = JobSlot::State::Running;
        lock.unlock();
        Execute(slot);
        lock.lock();
        slot.state = JobSlot::State::Done;
    } else {
        ++_waiters;
        _jobDone.wait(lock, [&slot] { return slot.state == JobSlot::State::Done; });
        --_waiters;
    }
    // Taken out before Free, because another thread may reserve the slot as soon as the lock is
    // released.
    std::exception_ptr error = std::move(slot.error);
    slot.error = nullptr;
    if (slot.published) {
        slot.published = false;
        --_publishedInFlight;
    }
    Free(index);
    lock.unlock();
    if (error)
        std::rethrow_exception(error);
}

bool JobCore::IsDone(std::uint32_t index, std::uint32_t generation) const {
    std::lock_guard lock(_mutex);
    const JobSlot& slot = SlotAt(index);
    return slot.generation != generation || slot.state == JobSlot::State::Done;
}

void JobCore::Stop() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _workReady.notify_all();
}

}  // namespace platform
