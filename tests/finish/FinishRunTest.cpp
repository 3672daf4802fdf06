// Whole runs of the game on the two finish test levels with a held finger: the long one climbs
// to the chest and wins ×5, the chest paying its reward coin by coin and the result panel
// paying the level reward five times; the short one wins lower, with no chest.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/EventStream.h"
#include "app/GameApp.h"
#include "economy/TinyPlayerData.h"
#include "finish/FinishChestController.h"
#include "finish/LevelFinishController.h"
#include "framework/GameSceneReferences.h"
#include "framework/LevelsMangerService.h"
#include "framework/ResourcesService.h"
#include "framework/ServicesHub.h"
#include "level/LevelController.h"
#include "platform/core/Node.h"
#include "platform/ui/UIText.h"
#include "testing/HeadlessRun.h"
#include "ui/UICompleteLevelPanel.h"

using namespace game;

namespace {

// The script has one down line and no release, so a single press lasts for the whole run.
constexpr const char* kHoldFinger = "1.0 down 270 700\n";

// What one run leaves behind for its test. wonWith stays -1 until a player_won event arrives, and
// that same value decides whether a coin change still counts as paid before the win. The two
// pointers are borrowed, so use them only while the GameApp that was played is alive.
struct FinishRun {
    std::vector<int> multipliers;
    int wonWith = -1;
    std::vector<int> coinDeltasBeforeWin;
    UICompleteLevelPanel* panel = nullptr;
    LevelFinishController* finish = nullptr;
};

// Plays until the level complete panel shows, reading the event lines as they come.
FinishRun PlayUntilPanel(GameApp& app) {
    FinishRun run;
    // The cursor outlives the frame loop because Lines() keeps the earlier lines; without it each
    // frame would parse and record them again.
    std::size_t read = 0;
    while (!app.ShouldStop()) {
        app.Frame(0.0f);
        // The services container and the current level may not exist yet, so the lookup repeats
        // each frame until it yields a LevelFinishController. A finish of another type casts to
        // null and is simply looked up again.
        if (!run.finish && ServicesHub::Container) {
            if (LevelController* level =
                    ServicesHub::Container->Resolve<LevelsMangerService>().CurrentLevelController())
                run.finish = dynamic_cast<LevelFinishController*>(level->FinishController());
        }
        const auto& lines = app.Events()->Lines();
        // Lines are handled in the order they were written, so a coins line that follows
        // player_won within the same frame is already left out of the deltas before the win.
        for (; read < lines.size(); ++read) {
            const auto e = nlohmann::json::parse(lines[read]);
            if (e["event"] == "finish_multiplier")
                run.multipliers.push_back(e["multiplier"]);
            else if (e["event"] == "player_won")
                run.wonWith = e["multiplier"];
            else if (e["event"] == "coins" && run.wonWith < 0)
                run.coinDeltasBeforeWin.push_back(e["delta"]);
        }
        platform::Node* ui = GameSceneReferences::UiRoot();
        auto* panel = ui ? ui->GetComponentInChildren<UICompleteLevelPanel>(true) : nullptr;
        // Finding the panel is not enough, since it can be in the tree before it is shown. The
        // frame's events were read above, so leaving here loses none of them.
        if (panel && panel->IsVisible()) {
            run.panel = panel;
            break;
        }
    }
    // If the app stops first, panel is still null, which the tests take as a level that was not
    // won.
    return run;
}

int Sum(const std::vector<int>& values) {
    int sum = 0;
    for (int v : values)
        sum += v;
    return sum;
}

TEST(FinishRun, AHeldFingerOnTheLongFinishReachesTheChestAndIsPaidFiveTimes) {
    GameApp app(testing_support::HeadlessRun("finish-run-long", kHoldFinger, 45.0,
                                             "Levels/Test/FinishLong"));
    // Taken before the first frame, so the later checks measure what this run added rather than an
    // absolute balance.
    const int before = TinyPlayerData::Coins();
    FinishRun run = PlayUntilPanel(app);
    ASSERT_NE(run.panel, nullptr) << "the level was won";
    ASSERT_NE(run.finish, nullptr);
    EXPECT_EQ(run.multipliers, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(run.wonWith, 5);
    const int chest = ServicesHub::Container->Resolve<ResourcesService>().GameConfig().ChestRewards;
    EXPECT_TRUE(run.finish->_chestController->IsActivated());
    EXPECT_EQ(Sum(run.coinDeltasBeforeWin), chest) << "the chest pays exactly its reward";
    EXPECT_GT(run.coinDeltasBeforeWin.size(), 1u) << "coin by coin";
    // With the panel open only the chest has been credited; the level reward is shown but not yet
    // paid.
    EXPECT_EQ(TinyPlayerData::Coins(), before + chest);

    const int base =
        ServicesHub::Container->Resolve<ResourcesService>().UpgradesConfig().RewardForIncomeLevel(
            TinyPlayerData::InComeLevel());
    // A zero base would make the times-five checks below hold for any multiplier.
    ASSERT_GT(base, 0);
    EXPECT_EQ(run.panel->CurrentReward(), base * 5);
    ASSERT_NE(run.panel->_rewardEarned, nullptr);
    EXPECT_EQ(run.panel->_rewardEarned->Text(), "+" + std::to_string(base * 5));
    // The skip button becomes active later than the panel itself. The ShouldStop test keeps this
    // wait from running forever.
    while (!app.ShouldStop() && !run.panel->SkipButton->ActiveInHierarchy())
        app.Frame(0.0f);
    run.panel->G_NoThanks();
    EXPECT_EQ(TinyPlayerData::Coins(), before + chest + base * 5);
}

TEST(FinishRun, AHeldFingerOnTheShortFinishWinsLowerWithoutTheChest) {
    GameApp app(testing_support::HeadlessRun("finish-run-short", kHoldFinger, 45.0,
                                             "Levels/Test/FinishShort"));
    FinishRun run = PlayUntilPanel(app);
    ASSERT_NE(run.panel, nullptr) << "the level was won";
    ASSERT_NE(run.finish, nullptr);
    // This must be an ASSERT: back() below is undefined on an empty vector.
    ASSERT_FALSE(run.multipliers.empty());
    EXPECT_LT(run.wonWith, 5);
    EXPECT_GE(run.wonWith, 2) << "food on the way lifts it above the first platform";
    EXPECT_EQ(run.multipliers.back(), run.wonWith);
    // Reports must count up from 1 with no gap or repeat, so a win with 3 needs exactly 1, 2, 3.
    for (std::size_t i = 0; i < run.multipliers.size(); ++i)
        EXPECT_EQ(run.multipliers[i], static_cast<int>(i) + 1);
    EXPECT_FALSE(run.finish->_chestController->IsActivated());
    EXPECT_TRUE(run.coinDeltasBeforeWin.empty()) << "no chest, no coins before the panel";
    const int base =
        ServicesHub::Container->Resolve<ResourcesService>().UpgradesConfig().RewardForIncomeLevel(
            TinyPlayerData::InComeLevel());
    EXPECT_EQ(run.panel->CurrentReward(), base * run.wonWith);
}

}  // namespace
