// The verdict of a run: bad data that stops the game before its main menu ends the run at once
// with the loader's error (no silent wait on a blank loader until the time limit), and any
// error makes the run a failure; a recovered fault (a warning) does not.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/GameApp.h"
#include "platform/core/Time.h"
#include "testing/HeadlessRun.h"
#include "testing/TestDirs.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

// A copy of the shipped assets with one field of the game configuration replaced.
std::string AssetsWith(const std::string& name, const char* record, const char* field,
                       const nlohmann::json& value) {
    const std::string root = testing_support::FreshDir(name);
    fs::copy(COILRUN_ASSET_DIR, root, fs::copy_options::recursive);
    const std::string file = root + "/Configs/GameConfig.json";
    nlohmann::json config = nlohmann::json::parse(std::ifstream(file), nullptr, true, true);
    config[record][field] = value;
    std::ofstream(file) << config.dump(2);
    return root;
}

TEST(RunVerdict, BadDataThatKeepsTheGameOnItsLoaderEndsTheRunWithItsError) {
    CommandLine options = testing_support::HeadlessRun("verdict-bad", "", 10.0);
    options.assetsDir = AssetsWith("verdict-bad-assets", "_snakeConfig", "_verticesInNode", 1e8);
    {
        GameApp app(options);
        while (!app.ShouldStop())
            app.Frame(0.0f);
        EXPECT_LT(platform::Time::TimeSinceStart(), 2.0) << "stopped at once, not at 10 s";
        EXPECT_EQ(app.Failure(),
                  "the game could not start: configuration Configs/GameConfig not loaded, using "
                  "defaults: Configs/GameConfig.json: field \"_snakeConfig._verticesInNode\": "
                  "must be from 1 to 128, got 100000000");
    }
    fs::remove_all(options.assetsDir);
}

TEST(RunVerdict, ACleanRunAndARecoveredFaultAreNoFailure) {
    CommandLine options = testing_support::HeadlessRun("verdict-good", "", 2.0);
    // A store cut off mid-write is moved aside with a warning: recovered.
    std::ofstream(options.dataDir + "/player.json") << "{\"Coins\": 12,";
    GameApp app(options);
    while (!app.ShouldStop())
        app.Frame(0.0f);
    EXPECT_NEAR(platform::Time::TimeSinceStart(), 2.0, 1e-6);
    EXPECT_EQ(app.Failure(), "");
}

}  // namespace
