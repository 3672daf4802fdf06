// Frames of play of whole levels, headless, through the composition root: every shipped level
// played from its start to the chest with the bot's winning script (as a player plays it), and
// the crowded test level with the finger sweeping across the road (see testing/LevelPlay.h).
// A winning play runs 28-49 s of game time between starts, as a player's does; the sweep alone
// lost most levels within 4 s, so its frames were mostly the first ones after a fresh game (a
// new save written and synced, every asset read, caches cold) and never the end of a level.
// Counters: fps, frames of 1/60 s game time stepped per second of real time; allocs_per_frame,
// heap allocations (every thread) per frame of play; allocs_per_level_end, those of the frame
// that leaves play (its one-off end work), per level end. The CPU column counts every thread
// of the process, so it stays a fair measure of the work on a machine shared with other
// loads. A level that ends (won or lost) is started again outside the timing.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <string_view>

#include "app/GameApp.h"
#include "platform/core/Scene.h"
#include "platform/render/RenderWorld.h"
#include "testing/AllocationCounter.h"
#include "testing/LevelPlay.h"

namespace {

using testing_support::Playing;

// Starts the level again; a drawn run builds every frame's tube meshes as a drawn game does
// (the large ones on the job workers), which is where one core and all cores can differ.
// Every start plays on the data the last one left, as a player's next try does; the first
// follows an untimed first play (see StartLevelAfterAFirstPlay).
std::unique_ptr<game::GameApp> Start(const std::string& level, const std::string& script,
                                     bool drawn, bool first = false) {
    std::unique_ptr<game::GameApp> app =
        first ? testing_support::StartLevelAfterAFirstPlay("bench-level", level, script)
              : testing_support::StartLevel("bench-level", level, script, true);
    if (drawn && Playing()) {
        if (platform::Scene* scene = app->ActiveScene())
            scene->Module<platform::RenderWorld>().SetDrawn(true);
    }
    return app;
}

void RunLevel(benchmark::State& state, const std::string& level, bool drawn) {
    std::string script = testing_support::WinningScript(level);
    if (script.empty())
        script = testing_support::SweepScript();
    std::unique_ptr<game::GameApp> app = Start(level, script, drawn, true);
    if (!Playing()) {
        state.SkipWithError(("level " + level + " never reached play").c_str());
        return;
    }
    long playAllocations = 0;
    long endAllocations = 0;
    std::int64_t frames = 0;
    std::int64_t playFrames = 0;
    std::int64_t ends = 0;
    AllocationCounter counter;
    for (auto _ : state) {
        if (!Playing()) {
            state.PauseTiming();
            app.reset();
            app = Start(level, script, drawn);
            state.ResumeTiming();
        }
        const long before = counter.Count();
        app->Frame(0.0f);
        const long allocated = counter.Count() - before;
        ++frames;
        if (Playing()) {
            playAllocations += allocated;
            ++playFrames;
        } else {
            endAllocations += allocated;
            ++ends;
        }
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["allocs_per_frame"] =
        static_cast<double>(playAllocations) / static_cast<double>(playFrames > 0 ? playFrames : 1);
    state.counters["allocs_per_level_end"] =
        static_cast<double>(endAllocations) / static_cast<double>(ends > 0 ? ends : 1);
    app.reset();
}

void BM_LevelRun(benchmark::State& state, const std::string& level) {
    RunLevel(state, level, false);
}

void BM_LevelRunDrawn(benchmark::State& state, const std::string& level) {
    RunLevel(state, level, true);
}

const bool registered = [] {
    for (const std::string& level : testing_support::ShippedLevelsAndStress()) {
        const std::string name = level.substr(level.rfind('/') + 1);
        benchmark::RegisterBenchmark(("BM_LevelRun/" + name).c_str(), BM_LevelRun, level)
            ->Unit(benchmark::kMicrosecond)
            ->MinTime(1.0)
            ->UseRealTime()
            ->MeasureProcessCPUTime();
    }
    // The same frames with the snakes' meshes built: a few levels, from few to many snakes.
    for (const char* level : {"Levels/Base/Level05", "Levels/Loop/Loop13", "Levels/Test/Stress"}) {
        const std::string name(
            std::string_view(level).substr(std::string_view(level).rfind('/') + 1));
        benchmark::RegisterBenchmark(("BM_LevelRunDrawn/" + name).c_str(), BM_LevelRunDrawn,
                                     std::string(level))
            ->Unit(benchmark::kMicrosecond)
            ->MinTime(1.0)
            ->UseRealTime()
            ->MeasureProcessCPUTime();
    }
    return true;
}();

}  // namespace
