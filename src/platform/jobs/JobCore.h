#pragma once
// The state a JobSystem shares with its workers and its handles: a pool of reusable job
// slots, the queue of pending slots and the one lock over both. Handles keep it alive, so a
// handle may outlive its JobSystem and still be completed.
//
// Slots are reused through a free list and never move, so scheduling allocates only when
// more jobs are in flight at once than ever before.
#include <array>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/jobs/JobSlot.h"

namespace platform {

class JobCore {
public:
    static constexpr std::uint32_t CHUNK_SIZE = 64;
    static constexpr std::uint32_t MAX_CHUNKS = 1024;
    static constexpr std::uint32_t NONE = 0xffffffffu;

    struct Reservation {
        JobSlot* slot;
        std::uint32_t index;
        std::uint32_t generation;
    };

    // The first chunk of slots is made here: a process's first jobs (which, in a headless run
    // that draws nothing, may come in a frame of play) take no new memory.
    JobCore();

    // A free slot for the caller to fill. Throws InvalidOperationError once Stop was
    // called or when MAX_CHUNKS × CHUNK_SIZE jobs are already in flight.
    Reservation Reserve();
    // Gives back a reserved slot that could not be filled.
    void Unreserve(std::uint32_t index);
    // Queues a filled slot and wakes a worker. Returns how many queued jobs, this one
    // included, are in flight (not yet collected by Wait): what the caller's pattern of
    // scheduling asks of the workers, whatever the workers' timing.
    int Publish(std::uint32_t index);
    // Keeps a filled slot for whoever waits for it: no worker is woken or will take it, so a
    // job worth less than a worker's wake-up costs nothing but its own run.
    void Defer(std::uint32_t index);

    // Worker loop body: runs one queued job, blocking until there is one (asleep on the
    // lock's condition, never spinning). Returns false once Stop was called and the queue is
    // empty.
    bool RunNext();
    // Blocks until the job is done (running it here if no worker has started it yet, as it
    // always does for a deferred one), frees
    // its slot and rethrows its exception. A stale generation returns at once.
    void Wait(std::uint32_t index, std::uint32_t generation);
    bool IsDone(std::uint32_t index, std::uint32_t generation) const;

    // From now on Reserve fails and RunNext returns false when the queue runs dry. Deferred
    // jobs are left to their handles.
    void Stop();

private:
    JobSlot& SlotAt(std::uint32_t index) const {
        return _chunks[index / CHUNK_SIZE][index % CHUNK_SIZE];
    }
    // Adds CHUNK_SIZE free slots; the lock is held or the core is not shared yet.
    void AddChunk();
    static void Execute(JobSlot& slot);
    void Unlink(std::uint32_t index);
    void Free(std::uint32_t index);

    mutable std::mutex _mutex;
    std::condition_variable _workReady;
    std::condition_variable _jobDone;
    // Fixed table of chunk pointers: a slot's address never changes once created, so a
    // thread may use a slot it was handed without holding the lock.
    std::array<std::unique_ptr<JobSlot[]>, MAX_CHUNKS> _chunks;
    std::uint32_t _chunkCount = 0;
    std::uint32_t _freeHead = NONE;
    std::uint32_t _queueHead = NONE;
    std::uint32_t _queueTail = NONE;
    int _waiters = 0;
    // Queued (not deferred) jobs not yet collected by Wait.
    int _publishedInFlight = 0;
    bool _stopping = false;
};

}  // namespace platform
