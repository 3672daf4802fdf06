// A data directory that refuses every save (read-only from the start, or a disk that fills in
// the middle of a level): the game still boots, plays and pays a win, keeps the progress in
// memory with one warning, and saves it once the disk takes writes again.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "economy/PlayerStore.h"
#include "economy/TinyPlayerData.h"
#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"
#include "testing/FaultyStoreFiles.h"
#include "testing/HeadlessRun.h"

using namespace game;
using testing_support::Fault;
using testing_support::FaultyFiles;

namespace {

struct FullDiskCase {
    const char* name;
    Fault fault;
    bool fromTheStart;  // else the disk fills once the level is being played
};

class FullDataDir : public ::testing::TestWithParam<FullDiskCase> {};

TEST_P(FullDataDir, TheGamePlaysOnAndSavesTheWinOnceTheDiskTakesWritesAgain) {
    const FullDiskCase& c = GetParam();
    // The finger goes down on the menu and stays: the level is won at about 6.8 s, the skip on
    // the level complete panel pays the reward and the next level loads.
    CommandLine options = testing_support::HeadlessRun(std::string("full-data-dir-") + c.name,
                                                       "1.5 down 270 700\n11.0 tap SkipButton\n",
                                                       14.0, "Levels/Test/StraightFinish");
    const std::string storeFile = options.dataDir + "/player.json";
    std::vector<std::string> warnings;
    auto token =
        platform::Log::OnLine().Subscribe([&](platform::LogLevel level, std::string_view line) {
            if (level >= platform::LogLevel::Warning && line.find("cannot save") != line.npos)
                warnings.emplace_back(line);
        });

    FaultyFiles files(c.fromTheStart ? c.fault : Fault::None);
    std::vector<std::string> states;
    int coinsBeforeWin = -1;
    {
        GameApp app(options);
        std::size_t seen = 0;
        while (!app.ShouldStop()) {
            app.Frame(0.0f);
            for (; seen < app.Events()->Lines().size(); ++seen) {
                auto e = nlohmann::json::parse(app.Events()->Lines()[seen]);
                if (e["event"] != "state")
                    continue;
                states.push_back(e["name"]);
                if (e["name"] == "GameplayState" && !c.fromTheStart) {
                    coinsBeforeWin = TinyPlayerData::Coins();
                    files.fault = c.fault;
                }
            }
        }
        EXPECT_EQ(states, (std::vector<std::string>{"BootState", "LoadGameState", "MainMenuState",
                                                    "GameplayState", "ResultState", "LoadGameState",
                                                    "MainMenuState"}))
            << "the game got past its loader and through a whole level";
        const int coins = TinyPlayerData::Coins();
        EXPECT_GT(coins, std::max(coinsBeforeWin, 0)) << "the win paid, in memory";
        EXPECT_TRUE(PlayerStore::IsSaveFailing());
        ASSERT_EQ(warnings.size(), 1u) << "one warning however many saves fail";
        EXPECT_NE(warnings[0].find(storeFile), std::string::npos) << warnings[0];
        if (c.fromTheStart) {
            EXPECT_FALSE(std::filesystem::exists(storeFile));
        } else {
            EXPECT_EQ(platform::KeyValueStore::Open(storeFile).GetInt("Coins"), coinsBeforeWin)
                << "the disk still has the state from before it filled";
        }

        // The disk has room again: within the retry interval the progress is on it.
        files.fault = Fault::None;
        for (int i = 0; i < PlayerStore::RETRY_FRAMES; ++i)
            app.Frame(0.0f);
        EXPECT_FALSE(PlayerStore::IsSaveFailing());
        const platform::KeyValueStore saved = platform::KeyValueStore::Open(storeFile);
        EXPECT_EQ(saved.GetInt("Coins"), coins);
    }
    platform::Log::OnLine().Unsubscribe(token);
}

INSTANTIATE_TEST_SUITE_P(
    Saves, FullDataDir,
    ::testing::Values(FullDiskCase{"read_only_from_boot", Fault::ReadOnlyOpen, true},
                      FullDiskCase{"disk_fills_during_the_level", Fault::DiskFullWrite, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
