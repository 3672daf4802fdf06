// Job round trips: the snake mesh build schedules one caller-owned job per snake in the
// update pass and waits for it in the late pass.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/jobs/JobSystem.h"

namespace {

class TouchJob : public platform::IJob {
public:
    std::vector<float> buffer;
    void Execute() override {
        for (float& v : buffer)
            v += 1.0f;
    }
};

void BM_JobScheduleWaitRoundTrip(benchmark::State& state) {
    platform::JobSystem pool(1);
    TouchJob job;
    job.buffer.resize(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        platform::JobHandle handle = pool.Schedule(job);
        handle.Complete();
    }
    benchmark::DoNotOptimize(job.buffer.data());
}
// 0: pure overhead; 4096: about a snake tube's worth of vertices.
BENCHMARK(BM_JobScheduleWaitRoundTrip)->Arg(0)->Arg(4096)->UseRealTime();

void BM_JobCallableRoundTrip(benchmark::State& state) {
    platform::JobSystem pool(1);
    int counter = 0;
    for (auto _ : state) {
        platform::JobHandle handle = pool.Schedule([&counter] { ++counter; });
        handle.Complete();
    }
    benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_JobCallableRoundTrip)->UseRealTime();

// Several snakes: all jobs scheduled, then all waited for.
void BM_JobBatch(benchmark::State& state) {
    platform::JobSystem pool(platform::JobSystem::DefaultWorkerCount());
    std::vector<TouchJob> jobs(static_cast<std::size_t>(state.range(0)));
    for (TouchJob& job : jobs)
        job.buffer.resize(4096);
    std::vector<platform::JobHandle> handles(jobs.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < jobs.size(); ++i)
            handles[i] = pool.Schedule(jobs[i]);
        for (platform::JobHandle& h : handles)
            h.Complete();
    }
}
BENCHMARK(BM_JobBatch)->Arg(8)->UseRealTime();

}  // namespace
