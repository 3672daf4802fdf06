#include "platform/jobs/JobSystem.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>
#include <system_error>

#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/core/ThreadName.h"
#include "platform/core/Threads.h"

namespace platform {

int JobSystem::DefaultWorkerCount() {
    int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::max(1, cores - 1);
}

JobSystem& JobSystem::Default() {
    static JobSystem pool;
    return pool;
}

JobSystem::JobSystem(int workerCount) : _core(std::make_shared<JobCore>()) {
    if (workerCount < 1) {
        throw std::invalid_argument(
            fmt::format("a job system needs at least 1 worker, got {}", workerCount));
    }
    _workerCount = workerCount;
    // Room for every worker now: starting one later never moves the others.
    _workers.reserve(static_cast<std::size_t>(workerCount));
}

JobSystem::~JobSystem() {
    Shutdown();
}

JobHandle JobSystem::Schedule(IJob& job) {
    JobCore::Reservation r = _core->Reserve();
    r.slot->job = &job;
    return Publish(r);
}

JobHandle JobSystem::ScheduleDeferred(IJob& job) {
    JobCore::Reservation r = _core->Reserve();
    r.slot->job = &job;
    _core->Defer(r.index);
    return JobHandle(_core, r.index, r.generation);
}

JobHandle JobSystem::Publish(const JobCore::Reservation& r) {
#if COILRUN_NO_THREADS
    // Every job is deferred: the pool has no thread to start.
    _core->Defer(r.index);
#else
    const int inFlight = _core->Publish(r.index);
    // Read without the lock: a stale size only costs a look under it.
    if (inFlight > _startedCount.load(std::memory_order_relaxed))
        StartWorkers(inFlight);
#endif
    return JobHandle(_core, r.index, r.generation);
}

void JobSystem::StartWorkers(int wanted) {
    std::lock_guard lock(_workersMutex);
    wanted = std::min(wanted, _workerCount);
    JobCore* core = _core.get();
    while (!_shutDown && _startedCount.load(std::memory_order_relaxed) < wanted) {
        const int number = _startedCount.load(std::memory_order_relaxed) + 1;
        try {
            _workers.emplace_back([core, number] {
                char name[16];
                *fmt::format_to_n(name, sizeof(name) - 1, "coilrun-job{}", number).out = '\0';
                NameThisThread(name);
                while (core->RunNext()) {
                }
            });
        } catch (const std::system_error& e) {
            Log::Warning("job worker {} could not be started: {}", number, e.what());
        }
        // Counted when refused too: the pool does not ask the system again for every job.
        _startedCount.store(number, std::memory_order_relaxed);
    }
}

int JobSystem::StartedWorkers() const {
    std::lock_guard lock(_workersMutex);
    return static_cast<int>(_workers.size());
}

void JobSystem::Shutdown() {
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(_workersMutex);
        if (_shutDown)
            return;
        const std::thread::id self = std::this_thread::get_id();
        for (const std::thread& worker : _workers) {
            if (worker.get_id() == self) {
                throw InvalidOperationError(
                    "a job system cannot be shut down from one of its jobs");
            }
        }
        _shutDown = true;
        workers.swap(_workers);
    }
    _core->Stop();
    // Lends a hand with what is still queued: with no worker started, nobody else would.
    while (_core->RunNext()) {
    }
    for (std::thread& worker : workers) {
        if (worker.joinable())
            worker.join();
    }
}

}  // namespace platform
