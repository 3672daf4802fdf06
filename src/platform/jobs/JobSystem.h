#pragma once
// A small pool of worker threads running short jobs in the order they were scheduled.
//
// Two kinds of job: an IJob owned by the caller, scheduled by reference (the pool keeps a
// pointer; nothing is copied or allocated), or any callable, stored in the job's slot (in
// place up to JobSlot::INLINE_SIZE bytes). Slots are recycled, so in steady state
// scheduling allocates nothing. A job too small to pay for a worker's wake-up is scheduled
// deferred: it wakes nobody and runs on the thread that completes it.
//
// Typical frame: the main thread fills a job's own buffers from a value copy of its data,
// schedules it in Update, and completes the handle in LateUpdate; until then it touches
// neither the job nor its buffers.
#include <memory>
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
    // The process-wide pool, started on first use with DefaultWorkerCount() workers and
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

    // Runs every job still queued, then joins the workers. Idempotent. Throws
    // InvalidOperationError when called from one of this pool's own jobs.
    void Shutdown();

    int WorkerCount() const { return static_cast<int>(_workers.size()); }

private:
    JobHandle Publish(const JobCore::Reservation& r);

    std::shared_ptr<JobCore> _core;
    std::vector<std::thread> _workers;
    bool _shutDown = false;
};

}  // namespace platform
