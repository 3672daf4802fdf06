// A whole headless run as the command line gives it: the level start, win and loss reach the
// publisher library under its own names with the 1-based level number, and the reward taken
// on the result panel is one `coins` line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameRun.h"
#include "economy/TinyPlayerData.h"
#include "platform/core/Time.h"

using namespace game;
using ui_tests::HeadlessRun;

namespace {

std::vector<nlohmann::json> Named(const GameApp& app, const std::string& event) {
    std::vector<nlohmann::json> out;
    for (const nlohmann::json& e : ui_tests::Events(app)) {
        if (e["event"] == event)
            out.push_back(e);
    }
    return out;
}

TEST(LevelReports, AWonLevelReportsStartAndCompleteAndTheRewardTakenIsOneCoinsLine) {
    // FinishLong is won at about 22.5 s; the skip shows 3 s later.
    GameApp app(HeadlessRun("reports-win", "1.0 down 270 700\n26.0 tap SkipButton\n", 26.2,
                            "Levels/Test/FinishLong"));
    int beforeSkip = -1;
    while (!app.ShouldStop()) {
        if (platform::Time::TimeSinceStart() < 25.9)
            beforeSkip = TinyPlayerData::Coins();
        app.Frame(0.0f);
    }
    std::vector<std::string> names;
    for (const nlohmann::json& e : Named(app, "analytics")) {
        if (e["sdk"] == "Quorvix") {
            names.push_back(e["name"]);
            EXPECT_EQ(e["params"], (nlohmann::json{{"level_number", 1}})) << e.dump();
        }
    }
    EXPECT_EQ(names, (std::vector<std::string>{"game_start_level", "game_complete_level"}));
    const std::vector<nlohmann::json> coins = Named(app, "coins");
    ASSERT_FALSE(coins.empty());
    EXPECT_GT(beforeSkip, 0) << "the chest paid during the finish";
    EXPECT_EQ(coins.back()["balance"], TinyPlayerData::Coins());
    EXPECT_EQ(coins.back()["delta"], TinyPlayerData::Coins() - beforeSkip)
        << "the reward is one line";
}

TEST(LevelReports, ALostLevelReportsTheFail) {
    GameApp app(HeadlessRun("reports-loss", "1.0 down 270 700\n", 12.0, "Levels/Test/HoleAhead"));
    while (!app.ShouldStop())
        app.Frame(0.0f);
    ASSERT_FALSE(Named(app, "player_died").empty());
    std::vector<std::string> names;
    for (const nlohmann::json& e : Named(app, "analytics")) {
        if (e["sdk"] == "Quorvix")
            names.push_back(e["name"]);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"game_start_level", "game_fail_level"}));
}

}  // namespace
