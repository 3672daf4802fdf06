// What the main menu and the gameplay HUD show in the running game.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>

#include "GameRun.h"
#include "framework/PlayerService.h"
#include "framework/ServicesHub.h"
#include "platform/core/Time.h"
#include "platform/render/Texture.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "snake/body/SnakeLevel.h"
#include "snake/control/SnakePlayer.h"
#include "snake/control/SnakePlayerController.h"
#include "ui/SnakeLevelPlaneController.h"
#include "ui/UIGamePlayPanel.h"
#include "ui/UIMainMenuPanel.h"
#include "ui/UIProgressWidth.h"

using namespace game;
using ui_tests::HeadlessRun;

namespace {

// Runs the real game headless and compares the widgets of the main menu and the gameplay HUD with
// what the level index, the stored style and the run itself call for. The menu tests script no
// touch and stop at 1.5 s, so the game is still in the menu, and they read the widgets while the
// app is alive. The HUD tests go through Play, which samples every gameplay frame into a
// PlayRecord and returns plain values, since the panels do not outlive its app.
TEST(MainMenu, TheFirstLevelShowsNoShopOrUpgradesAndTheHintStandsLower) {
    struct Case {
        int levelIndex;
        const char* label;
        bool bottomShown;
    };
    // Indices 0 and 1 lie on either side of the first-level rule and 7 lies well past it. The
    // label counts from 1, so index 7 reads 关卡 8.
    for (const Case& c :
         {Case{0, "关卡 1", false}, Case{1, "关卡 2", true}, Case{7, "关卡 8", true}}) {
        SCOPED_TRACE(c.label);
        // Any level will do: what the menu shows depends on the level index only.
        CommandLine options = HeadlessRun("ui-menu", "", 1.5, "Levels/Test/HoleAhead");
        options.level = c.levelIndex;
        GameApp app(options);
        while (!app.ShouldStop())
            app.Frame(0.0f);
        ASSERT_EQ(ui_tests::CurrentState(), "MainMenuState");
        auto* menu = ui_tests::FindPanel<UIMainMenuPanel>();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(menu->IsVisible());
        EXPECT_EQ(menu->_levelNumInfo->Text(), c.label);
        EXPECT_EQ(menu->BottomPanel->ActiveSelf(), c.bottomShown);
        EXPECT_EQ(menu->ShopButton->ActiveSelf(), c.bottomShown);
        const platform::RectTransform* point =
            c.bottomShown ? menu->OriginalTutorialPoint : menu->FirstLevelTutorialPoint;
        EXPECT_EQ(menu->TutorialAnchor->AnchoredPosition(), point->AnchoredPosition());
        EXPECT_NE(menu->FirstLevelTutorialPoint->AnchoredPosition(),
                  menu->OriginalTutorialPoint->AnchoredPosition())
            << "the two places differ, so the case above says something";
    }
}

// The menu shows the current style's icon and the next style's, as pictures of their own.
TEST(MainMenu, ShowsTheCurrentAndTheNextStylesIcons) {
    struct Case {
        int storedStyle;
        const char* current;
        const char* next;
    };
    // Style 0 has a plain successor. Style 3 is followed by Meadow, the icon of style 0, so the
    // second case covers the wrap from the last style to the first.
    for (const Case& c : {Case{0, "Styles/Icons/Meadow", "Styles/Icons/Sunset"},
                          Case{3, "Styles/Icons/Candy", "Styles/Icons/Meadow"}}) {
        SCOPED_TRACE(c.current);
        CommandLine options = HeadlessRun("ui-style-icons", "", 1.5, "Levels/Test/HoleAhead");
        // The stored style has to be on disk before the app is built. The stream is a temporary,
        // so the file is flushed and closed at the end of this statement.
        std::ofstream(options.dataDir + "/player.json")
            << "{\"CurrentStyleID\": " << c.storedStyle << "}";
        GameApp app(options);
        while (!app.ShouldStop())
            app.Frame(0.0f);
        auto* menu = ui_tests::FindPanel<UIMainMenuPanel>();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(menu->IsVisible());
        for (auto [image, name] : {std::pair{menu->CurrentStyleIcon, c.current},
                                   std::pair{menu->NextStyleIcon, c.next}}) {
            ASSERT_NE(image, nullptr);
            // Checked before the name is read through the pointer; a missing picture then fails
            // the test instead of crashing it.
            ASSERT_NE(image->GetSprite().texture, nullptr);
            EXPECT_EQ(image->GetSprite().texture->name, name);
            // White at full alpha multiplies the picture by one, so it is not tinted.
            EXPECT_EQ(image->Color, glm::vec4(1.0f)) << "shown in its own colours";
        }
        platform::Node* mark = menu->NextStyleIcon->GetNode().Find("Mark");
        // The mark may be missing altogether or merely switched off; either is accepted.
        EXPECT_TRUE(mark == nullptr || !mark->ActiveSelf()) << "no placeholder over the picture";
    }
}

// What Play saw, gathered over a run. The -1 values mean "never seen", and targetNeverFell says
// something only when barShownFrames is above 0.
struct PlayRecord {
    std::string label;
    int gameplayFrames = 0;
    int barShownFrames = 0;
    float firstTarget = -1.0f;
    float lastTarget = -1.0f;
    bool targetNeverFell = true;
    int snakeLevel = -1;
    std::string plateText;
};

// Holds the finger from the first second and watches the HUD while play runs.
PlayRecord Play(const std::string& level, double seconds) {
    GameApp app(HeadlessRun("ui-hud", "1.0 down 270 700\n", seconds, level));
    PlayRecord r;
    while (!app.ShouldStop()) {
        app.Frame(0.0f);
        // Looked up again each frame, because the panel may not exist during the first ones.
        auto* hud = ui_tests::FindPanel<UIGamePlayPanel>();
        if (!hud || ui_tests::CurrentState() != "GameplayState")
            continue;
        ++r.gameplayFrames;
        r.label = hud->_levelNumInfo->Text();
        UIProgressWidth* bar = hud->_levelProgressBar;
        // A frame without the bar still counts as gameplay but leaves the target values alone; the
        // tests compare the two counts to tell whether the bar was shown.
        if (!bar->GetNode().ActiveSelf())
            continue;
        ++r.barShownFrames;
        if (r.firstTarget < 0)
            r.firstTarget = bar->TargetValue();
        // The small allowance ignores rounding. On the first sample lastTarget is still -1, so
        // that one cannot count as a fall.
        if (bar->TargetValue() + 1e-6f < r.lastTarget)
            r.targetNeverFell = false;
        r.lastTarget = bar->TargetValue();
    }
    // Read after the last frame but before the app goes out of scope, so the snake's level and the
    // plate's text belong to the same moment.
    platform::Node* player = ServicesHub::Container->Resolve<PlayerService>().Player();
    if (player) {
        if (auto* snake = player->GetComponent<SnakePlayer>(); snake && snake->SnakeController())
            r.snakeLevel = snake->SnakeController()->Level().CurrentSnakeLevel();
        if (auto* plate = player->GetComponentInChildren<SnakeLevelPlaneController>(true))
            r.plateText = plate->_levelText->Text();
    }
    return r;
}

TEST(GameplayHud, TheProgressBarFillsTowardsTheFinish) {
    PlayRecord r = Play("Levels/Base/Level01", 5.0);
    EXPECT_EQ(r.label, "关卡 1");
    // Play takes up about 4 of the 5 seconds, some 240 frames at 60 per second; 200 leaves room
    // for the start.
    ASSERT_GT(r.gameplayFrames, 200);
    EXPECT_EQ(r.barShownFrames, r.gameplayFrames) << "shown while the finish is ahead";
    EXPECT_NEAR(r.firstTarget, 0.0f, 0.02f) << "nothing covered at the start";
    EXPECT_TRUE(r.targetNeverFell);
    EXPECT_GT(r.lastTarget, r.firstTarget + 0.05f) << "four seconds of running covered ground";
    // Below 1 because the finish has not been reached after this short run.
    EXPECT_LT(r.lastTarget, 1.0f);
}

TEST(GameplayHud, ALevelWithoutAFinishShowsNoBar) {
    PlayRecord r = Play("Levels/Test/HoleAhead", 3.0);
    // Makes sure there was play to watch; otherwise a count of 0 would prove nothing.
    ASSERT_GT(r.gameplayFrames, 0);
    EXPECT_EQ(r.barShownFrames, 0);
}

TEST(GameplayHud, ThePlateOverTheSnakeShowsItsLevel) {
    PlayRecord r = Play("Levels/Base/Level01", 4.0);
    // Demands growth first: a plate that never changed from 1 could pass the comparison below by
    // chance, and -1 would mean no snake was found.
    ASSERT_GT(r.snakeLevel, 1) << "the snake grew on the way";
    EXPECT_EQ(r.plateText, std::to_string(r.snakeLevel));
}

}  // namespace
