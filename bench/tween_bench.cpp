// Tween manager throughput: ticking many running tweens and sequences, and pooled churn.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/Time.h"
#include "platform/core/Tween.h"

namespace {

using platform::Ease;
using platform::LoopType;
using platform::Time;
using platform::TweenManager;
using platform::vec3;

// Time is set through static calls, so the step outlives the benchmark that set it; each benchmark
// here calls this before it creates its manager.
void FixedStep() {
    Time::SetFixedStep(1.0f / 60.0f);
    Time::Reset();
}

void BM_TweenTickFloats(benchmark::State& state) {
    FixedStep();
    TweenManager tweens;
    std::vector<float> values(static_cast<std::size_t>(state.range(0)), 0.0f);
    // The lambdas hold references to the elements, so the vector gets its full size first and must
    // not grow while the tweens run.
    for (float& v : values) {
        // Looping without end keeps every tween running, so each iteration ticks the same number
        // of them.
        tweens.To<float>([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 1.0f)
            .SetEase(Ease::OutQuad)
            .SetLoops(-1, LoopType::Yoyo);
    }
    for (auto _ : state) {
        Time::Advance(0.0f);
        tweens.Tick();
        benchmark::DoNotOptimize(values.data());
    }
    // Counts one item per tween and tick: 1000 tweens over 500 iterations give 500000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweenTickFloats)->Arg(100)->Arg(1000)->Arg(10000);

void BM_TweenTickSequences(benchmark::State& state) {
    FixedStep();
    TweenManager tweens;
    std::vector<vec3> values(static_cast<std::size_t>(state.range(0)), vec3(0.0f));
    int calls = 0;
    for (vec3& v : values) {
        auto get = [&v] { return v; };
        auto set = [&v](vec3 x) { v = x; };
        // The second appended tween and the joined one write the same vec3, and the joined one is
        // half as long, so a pass covers overlapping tweens as well as consecutive ones.
        tweens.CreateSequence()
            .Append(tweens.To<vec3>(get, set, vec3(1.0f), 0.5f))
            .AppendCallback([&calls] { ++calls; })
            .Append(tweens.To<vec3>(get, set, vec3(2.0f), 0.5f))
            .Join(tweens.To<vec3>(get, set, vec3(3.0f), 0.25f))
            .SetLoops(-1, LoopType::Yoyo);
    }
    for (auto _ : state) {
        Time::Advance(0.0f);
        tweens.Tick();
        benchmark::DoNotOptimize(values.data());
    }
    // An item here is a whole sequence, which holds three tweens and a callback, so the rate does
    // not compare directly with the float benchmark's.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweenTickSequences)->Arg(100)->Arg(1000);

// A delayed call created, fired and pooled every frame, as UI code does.
void BM_TweenDelayedCallChurn(benchmark::State& state) {
    FixedStep();
    TweenManager tweens;
    int calls = 0;
    for (auto _ : state) {
        // With no delay the call is already due at the Tick below, so calls do not pile up from
        // one iteration to the next.
        tweens.DelayedCall(0.0f, [&calls] { ++calls; });
        Time::Advance(0.0f);
        tweens.Tick();
    }
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_TweenDelayedCallChurn);

}  // namespace
