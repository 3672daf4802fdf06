#pragma once
// A small pool of worker threads running short jobs in the order they were scheduled.
//
// Two kinds of job: an IJob owned by the caller, scheduled by reference (the pool keeps a
// pointer; nothing is copied or allocated), or any callable, stored in the job's slot (in
// place up to JobSlot::INLINE_SIZE bytes). Slots are recycled, so in steady state
// scheduling allocates nothing. A job too small to pay for a worker's wake-up is scheduled
// deferred: it wakes nobody and runs on the thread that completes it.
//
// Workers are started on demand, not with the pool: one more each time a job is queued
// while more queued jobs await completion than workers were started, up to the pool's
// worker count. The count follows the callers' pattern (how many jobs they keep in flight at
// once), not the workers' timing, so it is the same run after run, and a steady pattern
// starts no thread (and allocates nothing) after its first round. A process that never
// queues a job (a headless run whose bodies are all small, a pool of deferred jobs only)
// owns no worker thread. Idle workers sleep on a condition variable: they neither spin nor
// wake on a timer.
//
// Typical frame: the main thread fills a job's own buffers from a value copy of its data,
// schedules it in Update, and completes the handle in LateUpdate; until then it touches
// neither the job nor its buffers.
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/jobs/IJob.h"
#include "platform/jobs/JobCore.h"
#include "platform/jobs/JobHandle.h"

namespace platform {

class JobSystem {
public:
    // hardware_concurrency − 1, at least 1: the main thread is the remaining core.
    static int DefaultWorkerCount();
    // The process-wide pool, made on first use with up to DefaultWorkerCount() workers and
    // shut down at exit.
    static JobSystem& Default();

    // Throws std::invalid_argument for a count below 1.
    explicit JobSystem(int workerCount = DefaultWorkerCount());
    // Shuts down.
    ~JobSystem();
    JobSystem(const JobSystem&) = delete;
    JobSystem& operator=(const JobSystem&) = delete;

    // Throws InvalidOperationError after Shutdown.
    JobHandle Schedule(IJob& job);
    // For a job too small to be worth a worker's wake-up (a few microseconds): it is not
    // queued and wakes nobody, and runs on the thread that completes its handle. The handle
    // keeps every guarantee of Schedule's. Throws InvalidOperationError after Shutdown.
    JobHandle ScheduleDeferred(IJob& job);

    template <
        class F,
        std::enable_if_t<std::is_invocable_v<std::decay_t<F>&> &&
                             !std::is_base_of_v<IJob, std::remove_cv_t<std::remove_reference_t<F>>>,
                         int> = 0>
    JobHandle Schedule(F&& f) {
        using Fn = std::decay_t<F>;
        JobCore::Reservation r = _core->Reserve();
        try {
            r.slot->Emplace<Fn>(std::forward<F>(f));
        } catch (...) {
            _core->Unreserve(r.index);
            throw;
        }
        return Publish(r);
    }

    // Same as handle.Complete().
    static void Wait(JobHandle& handle) { handle.Complete(); }

    // Runs every job still queued (on the workers, and on this thread when none was ever
    // started), then joins the workers. Idempotent. Throws InvalidOperationError when called
    // from one of this pool's own jobs.
    void Shutdown();

    // The most workers this pool starts.
    int WorkerCount() const { return _workerCount; }
    // The worker threads started and not yet joined (never more than WorkerCount(); none
    // after Shutdown).
    int StartedWorkers() const;

private:
    JobHandle Publish(const JobCore::Reservation& r);
    // Starts workers until `wanted` (at most the worker count) are, unless the pool is shut
    // down. A thread the system refuses is logged and left out: queued jobs still run, on
    // the other workers or on the thread that completes them.
    void StartWorkers(int wanted);

    std::shared_ptr<JobCore> _core;
    int _workerCount;
    // Guards _workers and _shutDown: a job may schedule (and so start a worker) from any
    // thread while another shuts the pool down.
    mutable std::mutex _workersMutex;
    std::vector<std::thread> _workers;
    // Workers asked of the system so far (refused ones too); written under the lock.
    std::atomic<int> _startedCount{0};
    bool _shutDown = false;
};

}  // namespace platform
