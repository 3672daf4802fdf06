// Frames of play of whole levels, headless, through the composition root: every shipped level
// and the crowded test level, the finger down on the menu and then sweeping across the road.
// Counters: fps, frames of 1/60 s game time stepped per second of real time; allocs_per_frame,
// heap allocations (every thread) per frame of play. The CPU column counts every thread of the
// process, so it stays a fair measure of the work on a machine shared with other loads. A level
// that ends (won or lost) is started again outside the timing, so only frames of play are counted.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "framework/GameBootstrapper.h"
#include "framework/states/GameStateMachine.h"
#include "framework/states/GameStates.h"
#include "platform/core/Time.h"
#include "testing/AllocationCounter.h"
#include "testing/HeadlessRun.h"

namespace {

// The finger goes down at 1 s (the menu's touch area starts the level) and sweeps from side to
// side, as a player's would.
std::string SweepScript() {
    std::string script = "1.0 down 270 700\n";
    for (int i = 0; i < 40; ++i) {
        const double t = 2.0 + 0.75 * i;
        const int x = (i % 4 == 0) ? 330 : (i % 4 == 2) ? 210 : 270;
        script += std::to_string(t) + " move " + std::to_string(x) + " 700\n";
    }
    return script;
}

bool Playing() {
    game::GameBootstrapper* boot = game::GameBootstrapper::Instance();
    return boot != nullptr &&
           dynamic_cast<game::GameplayState*>(boot->GameStateMachine().CurrentState()) != nullptr;
}

// A fresh game on the level, stepped until the level is being played.
std::unique_ptr<game::GameApp> StartLevel(const std::string& level) {
    game::CommandLine c = testing_support::HeadlessRun("bench-level", SweepScript(), 1e6, level);
    c.events = false;
    auto app = std::make_unique<game::GameApp>(c);
    for (int i = 0; i < 600 && !Playing(); ++i)
        app->Frame(0.0f);
    // A few frames in, so the first frame's one-off work (enemies waking, the HUD) is behind.
    for (int i = 0; i < 30 && Playing(); ++i)
        app->Frame(0.0f);
    return app;
}

void BM_LevelRun(benchmark::State& state, const std::string& level) {
    std::unique_ptr<game::GameApp> app = StartLevel(level);
    if (!Playing()) {
        state.SkipWithError(("level " + level + " never reached play").c_str());
        return;
    }
    long allocations = 0;
    std::int64_t frames = 0;
    std::optional<AllocationCounter> counter;
    counter.emplace();
    for (auto _ : state) {
        if (!Playing()) {
            allocations += counter->Count();
            counter.reset();
            state.PauseTiming();
            app.reset();
            app = StartLevel(level);
            state.ResumeTiming();
            counter.emplace();
        }
        app->Frame(0.0f);
        ++frames;
    }
    allocations += counter->Count();
    counter.reset();
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(frames > 0 ? frames : 1);
    app.reset();
}

// The levels the game ships (its base and loop lists, read from the game's configuration, so a
// new level is measured as soon as it is listed) and the crowded test level.
std::vector<std::string> Levels() {
    std::ifstream in(std::string(COILRUN_ASSET_DIR) + "/Configs/GameConfig.json");
    const nlohmann::json config = nlohmann::json::parse(in);
    std::vector<std::string> levels;
    for (const char* list : {"BaseLevels", "LoopLevels"}) {
        for (const auto& level : config.at(list).at("_levels"))
            levels.push_back(level.get<std::string>());
    }
    levels.push_back("Levels/Test/Stress");
    return levels;
}

const bool registered = [] {
    for (const std::string& level : Levels()) {
        const std::string name = level.substr(level.rfind('/') + 1);
        benchmark::RegisterBenchmark(("BM_LevelRun/" + name).c_str(), BM_LevelRun, level)
            ->Unit(benchmark::kMicrosecond)
            ->MinTime(1.0)
            ->UseRealTime()
            ->MeasureProcessCPUTime();
    }
    return true;
}();

}  // namespace
