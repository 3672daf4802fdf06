#pragma once
// A level played headless through the composition root, for the measures of frames of play
// (the level benchmark, the allocation test): a fresh game on the level, the finger down on
// the menu's touch area, then either the bot's winning script for the level (a whole level,
// from the start to the chest, as a player plays it) or a sweep across the road (which on
// most levels runs into something within seconds: the crowded test level, and the frames
// that lose).
//
// What counts as a frame of play: a frame that starts and ends with the level being played
// (GameplayState). The frames before it (loading, the menu) and the warm-up after the touch
// are the level's start; the frame that leaves play (the snake died, or the finish handed
// over to the result) carries the level's one-off end work: the outcome's analytics, the
// result panel, the teardown of a body cut off as it died.
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "framework/GameBootstrapper.h"
#include "framework/states/GameStateMachine.h"
#include "framework/states/GameStates.h"
#include "testing/HeadlessRun.h"

namespace testing_support {

// The levels the game ships (its base and loop lists, read from the game's configuration, so a
// new level is covered as soon as it is listed) and the crowded test level.
inline std::vector<std::string> ShippedLevelsAndStress() {
    const std::string path = std::string(COILRUN_ASSET_DIR) + "/Configs/GameConfig.json";
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error(path + ": cannot be read");
    const nlohmann::json config = nlohmann::json::parse(in);
    std::vector<std::string> levels;
    for (const char* list : {"BaseLevels", "LoopLevels"}) {
        for (const auto& level : config.at(list).at("_levels"))
            levels.push_back(level.get<std::string>());
    }
    levels.push_back("Levels/Test/Stress");
    return levels;
}

// Frames stepped after play starts before frames count: the first frame's one-off work
// (enemies waking, the HUD's first layout) is behind them.
constexpr int PLAY_WARM_UP_FRAMES = 30;

// The finger goes down at 1 s and sweeps from side to side every 0.75 s for 30 s.
inline std::string SweepScript() {
    std::string script = "1.0 down 270 700\n";
    for (int i = 0; i < 40; ++i) {
        const double t = 2.0 + 0.75 * i;
        const int x = (i % 4 == 0) ? 330 : (i % 4 == 2) ? 210 : 270;
        script += std::to_string(t) + " move " + std::to_string(x) + " 700\n";
    }
    return script;
}

// The bot's winning script for `level`: the file of assets/Levels/Proofs/Bot whose first line
// is "# coilbot: <level>" (the input reader skips that line). Empty when the level has none.
inline std::string WinningScript(const std::string& level) {
    const std::filesystem::path dir =
        std::filesystem::path(COILRUN_ASSET_DIR) / "Levels" / "Proofs" / "Bot";
    const std::string heading = "# coilbot: " + level;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path());
        std::string first;
        if (!std::getline(in, first) || first != heading)
            continue;
        std::ostringstream script;
        script << first << '\n' << in.rdbuf();
        return script.str();
    }
    return {};
}

inline bool Playing() {
    game::GameBootstrapper* boot = game::GameBootstrapper::Instance();
    return boot != nullptr &&
           dynamic_cast<game::GameplayState*>(boot->GameStateMachine().CurrentState()) != nullptr;
}

// A fresh game on the level, stepped into play and through the warm-up; not playing when the
// level never reached play (or ended within the warm-up).
inline std::unique_ptr<game::GameApp> StartLevel(const std::string& runName,
                                                 const std::string& level,
                                                 const std::string& script = SweepScript(),
                                                 bool keepData = false) {
    game::CommandLine c = HeadlessRun(runName, script, 1e6, level, keepData);
    c.events = false;
    auto app = std::make_unique<game::GameApp>(c);
    for (int i = 0; i < 600 && !Playing(); ++i)
        app->Frame(0.0f);
    for (int i = 0; i < PLAY_WARM_UP_FRAMES && Playing(); ++i)
        app->Frame(0.0f);
    return app;
}

// The same on the data a first play of `script` (to its end, untimed) left: a player's first
// win writes keys the store never held (the level reached, the coins), once an install, and
// every later try plays on them.
inline std::unique_ptr<game::GameApp> StartLevelAfterAFirstPlay(const std::string& runName,
                                                                const std::string& level,
                                                                const std::string& script) {
    {
        std::unique_ptr<game::GameApp> first = StartLevel(runName, level, script);
        for (int i = 0; i < 100000 && Playing(); ++i)
            first->Frame(0.0f);
    }
    return StartLevel(runName, level, script, true);
}

}  // namespace testing_support
