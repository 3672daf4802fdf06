// The engine's own per-call costs: event dispatch and routine resumption.
#include <benchmark/benchmark.h>

#include "platform/core/Event.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

using namespace platform;

namespace {

// Time per item is the cost per handler called. Comparing 1 handler with 8 shows how much of it is
// Invoke's fixed share.
void BM_EventDispatch(benchmark::State& state) {
    Event<int> e;
    int sum = 0;
    const int handlers = static_cast<int>(state.range(0));
    for (int i = 0; i < handlers; ++i)
        e.Subscribe([&sum](int v) { sum += v; });
    for (auto _ : state) {
        e.Invoke(1);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * handlers);
}
BENCHMARK(BM_EventDispatch)->Arg(1)->Arg(8);

// Never finishes, so the number of live routines stays the same through the whole measurement.
Routine Loop(long long* counter) {
    while (true) {
        ++*counter;
        co_await NextFrame{};
    }
}

// Cost per routine resumed in one tick of the scheduler.
void BM_RoutineResume(benchmark::State& state) {
    Time::Reset();
    Time::SetFixedStep(1.0f / 60.0f);
    RoutineScheduler scheduler;
    long long counter = 0;
    const int routines = static_cast<int>(state.range(0));
    // Only its address is used, as the owner passed to Start.
    int owner = 0;
    for (int i = 0; i < routines; ++i)
        scheduler.Start(Loop(&counter), &owner);
    for (auto _ : state) {
        // Time has to move between ticks, so Advance is part of what is measured.
        Time::Advance(0.0f);
        scheduler.Tick();
    }
    benchmark::DoNotOptimize(counter);
    state.SetItemsProcessed(state.iterations() * routines);
    // Time is shared by the whole process; the fixed step is put back to zero so that it doesn't
    // carry over into whatever runs next.
    Time::SetFixedStep(0.0f);
}
BENCHMARK(BM_RoutineResume)->Arg(1)->Arg(100);

// At 1/60 s a tick, half a second is about 30 ticks, so roughly one tick in 30 resumes the routine
// and the others only test its wait.
Routine Timed(long long* counter) {
    while (true) {
        ++*counter;
        co_await WaitSeconds{0.5f};
    }
}

// Routines mostly wait; testing a pending wait must be cheap.
void BM_RoutinePendingWait(benchmark::State& state) {
    Time::Reset();
    Time::SetFixedStep(1.0f / 60.0f);
    RoutineScheduler scheduler;
    long long counter = 0;
    int owner = 0;
    // All start together and so wake together: most ticks test 100 waits and resume nothing.
    for (int i = 0; i < 100; ++i)
        scheduler.Start(Timed(&counter), &owner);
    for (auto _ : state) {
        Time::Advance(0.0f);
        scheduler.Tick();
    }
    benchmark::DoNotOptimize(counter);
    state.SetItemsProcessed(state.iterations() * 100);
    Time::SetFixedStep(0.0f);
}
BENCHMARK(BM_RoutinePendingWait);

// Its update is a single increment, so the frame's time goes to reaching the components rather
// than to their work.
class Empty : public ComponentT<Empty> {
public:
    static constexpr const char* kTypeName = "Empty";
    int n = 0;
    void Update() override { ++n; }
};

// A whole scene frame with many live components: the cost of the engine's walk.
void BM_SceneFrame(benchmark::State& state) {
    Time::Reset();
    Time::SetFixedStep(1.0f / 60.0f);
    Scene scene;
    for (int i = 0; i < 1000; ++i)
        scene.CreateNode("n")->AddComponent<Empty>();
    for (auto _ : state) {
        Time::Advance(0.0f);
        scene.Frame();
    }
    // One item is one component updated in one frame.
    state.SetItemsProcessed(state.iterations() * 1000);
    Time::SetFixedStep(0.0f);
}
BENCHMARK(BM_SceneFrame);

}  // namespace
