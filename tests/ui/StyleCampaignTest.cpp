// Fourteen won levels in a row from a fresh data directory, as the event stream reports them:
// the level style moves on after the first five wins and then every six.
#include <gtest/gtest.h>

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "GameRun.h"
#include "platform/input/Input.h"
#include "ui/UICompleteLevelPanel.h"
#include "ui/UIPrizeUnlockPanel.h"

using namespace game;
using ui_tests::HeadlessRun;

namespace {

TEST(StyleCampaign, FourteenWinsFromAFreshStartShowThreeStylesInTurn) {
    // A straight level stands in for each level of the campaign: styles count wins only.
    GameApp app(
        HeadlessRun("style-campaign", "1.5 down 270 700\n", 400.0, "Levels/Test/StraightFinish"));
    int loads = 0;
    bool pressed = false;
    std::vector<int> styles;
    std::vector<std::string> names;
    // Each line is read once, as it comes: the stream grows to thousands of lines.
    std::size_t read = 0;
    while (!app.ShouldStop() && loads < 14) {
        app.Frame(0.0f);
        const auto& lines = app.Events()->Lines();
        for (; read < lines.size(); ++read) {
            const auto e = nlohmann::json::parse(lines[read]);
            loads += e["event"] == "level_loaded" ? 1 : 0;
            if (e["event"] == "style") {
                styles.push_back(e["index"]);
                names.push_back(e["name"]);
            }
        }
        if (auto* done = ui_tests::FindPanel<UICompleteLevelPanel>();
            done && done->IsVisible() && done->SkipButton && done->SkipButton->ActiveSelf())
            done->G_NoThanks();
        // Every fifth win the gift prize opens: skipped, the campaign goes on.
        if (auto* prize = ui_tests::FindPanel<UIPrizeUnlockPanel>();
            prize && prize->IsShown() && prize->SkipButton && prize->SkipButton->ActiveSelf())
            prize->G_Skip();
        // Each next level starts as the first did: the finger lifts and presses the menu.
        const bool inMenu = ui_tests::CurrentState() == "MainMenuState";
        if (inMenu && !pressed && loads > 1) {
            platform::PointerEvent e;
            e.position = {270.0f, 700.0f};
            e.phase = platform::PointerPhase::Up;
            platform::Input::Queue(e);
            e.phase = platform::PointerPhase::Down;
            platform::Input::Queue(e);
        }
        pressed = inMenu;
    }
    ASSERT_EQ(loads, 14);
    EXPECT_EQ(styles, (std::vector<int>{0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2}));
    EXPECT_EQ(names.front(), "Meadow");
    EXPECT_EQ(names.back(), "Night");
}

}  // namespace
