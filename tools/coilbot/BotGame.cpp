/*
 * Runs the real game without a window on a script of touches and boils its event lines down to a
 * `BotOutcome`. `Play` empties the scratch directory, writes the script there, builds a `GameApp`
 * on it and steps frames, reading new events after each one. Position and failure are read while
 * that app still exists. The play and frame counts outlive a call, and the level search uses them
 * as its budget.
 */
#include "coilbot/BotGame.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/EventStream.h"
#include "app/GameApp.h"
#include "framework/GameBootstrapper.h"
#include "framework/PlayerService.h"
#include "framework/ServicesHub.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"

namespace coilbot {

namespace fs = std::filesystem;

namespace {
// Frames a play may run past its game-time limit in frames of no game time (a paused panel):
// a bound, so a game that stops its clock cannot hold the bot forever.
constexpr double kFramesPerSecondCap = 90.0;

// A plain text search, so only the few lines that carry a number are parsed as JSON. The pattern
// must match the stream's spacing exactly.
bool Has(std::string_view line, std::string_view event) {
    return line.find(event) != std::string_view::npos;
}
}  // namespace

BotGame::BotGame(std::string level, std::string scratch, std::string assets)
    : _level(std::move(level)), _scratch(std::move(scratch)), _assets(std::move(assets)) {}

BotOutcome BotGame::Play(const std::string& script, double limit, double finishLimit) {
    fs::remove_all(_scratch);
    fs::create_directories(_scratch);
    const std::string inputFile = (fs::path(_scratch) / "input.txt").string();
    {
        // The inner block closes the file before the game is given its path.
        std::ofstream out(inputFile);
        out << script;
        if (!out)
            throw std::runtime_error(inputFile + ": cannot write the input script");
    }
    game::CommandLine options;
    options.headless = true;
    options.dataDir = (fs::path(_scratch) / "data").string();
    options.playLevel = _level;
    options.inputFile = inputFile;
    options.events = true;
    options.assetsDir = _assets;
    // The larger limit, since a play that reaches the finish may outlast `limit`. With 5 and 150
    // this gives 150 seconds and 150 * 90 + 600 = 14100 frames.
    options.seconds = std::max(limit, finishLimit);
    options.frames = static_cast<long long>(options.seconds * kFramesPerSecondCap) + 600;

    BotOutcome outcome;
    game::GameApp app(options, nullptr);
    std::size_t seen = 0;
    // Reaching the finish lifts `limit`, leaving the app's own bounds. The 1e-9 stops a clock a
    // rounding error short of `limit` from earning one more frame.
    while (!app.ShouldStop() && !outcome.won && !outcome.died &&
           (outcome.finishing || platform::Time::TimeSinceStart() + 1e-9 < limit)) {
        app.Frame(0.0f);
        ++_frames;
        const auto& lines = app.Events()->Lines();
        // `seen` lasts across frames, so each line is handled once.
        for (; seen < lines.size(); ++seen) {
            const std::string& line = lines[seen];
            if (Has(line, "\"event\":\"snake_level\"")) {
                outcome.snakeLevel = nlohmann::json::parse(line).value("level", 0);
            } else if (Has(line, "\"event\":\"player_won\"")) {
                outcome.won = true;
                outcome.multiplier = nlohmann::json::parse(line).value("multiplier", 0);
            } else if (Has(line, "\"event\":\"finish_multiplier\"")) {
                outcome.finishing = true;
            } else if (Has(line, "\"event\":\"player_died\"")) {
                outcome.died = true;
            }
        }
    }
    ++_plays;
    outcome.seconds = platform::Time::TimeSinceStart();
    // Without a bootstrapper or a player, `z` stays 0.
    if (auto* boot = game::GameBootstrapper::Instance()) {
        if (platform::Node* snake = boot->Services().Resolve<game::PlayerService>().Player())
            outcome.z = snake->Position().z;
    }
    const std::string failure = app.Failure();
    if (!failure.empty())
        throw std::runtime_error(_level + ": " + failure);
    return outcome;
}

}  // namespace coilbot
