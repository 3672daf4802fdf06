#include "platform/jobs/JobSystem.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "platform/core/Errors.h"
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
#if COILRUN_NO_THREADS
    // Every job is deferred (see Publish): the pool has no thread to start.
    return;
#endif
    _workers.reserve(static_cast<std::size_t>(workerCount));
    JobCore* core = _core.get();
    try {
        for (int i = 0; i < workerCount; ++i) {
            _workers.emplace_back([core] {
                while (core->RunNext()) {
                }
            });
        }
    } catch (...) {
        Shutdown();
        throw;
    }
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
    _core->Defer(r.index);
#else
    _core->Publish(r.index);
#endif
    return JobHandle(_core, r.index, r.generation);
}

void JobSystem::Shutdown() {
    if (_shutDown)
        return;
    std::thread::id self = std::this_thread::get_id();
    for (const std::thread& worker : _workers) {
        if (worker.get_id() == self) {
            throw InvalidOperationError("a job system cannot be shut down from one of its jobs");
        }
    }
    _shutDown = true;
    _core->Stop();
    for (std::thread& worker : _workers) {
        if (worker.joinable())
            worker.join();
    }
}

}  // namespace platform
