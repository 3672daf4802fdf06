// The authored panels laid out on phone, tablet and desktop screens: every block of a panel
// lies on the screen, and no two blocks cover each other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameRun.h"
#include "framework/ServicesHub.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "ui/ScreenService.h"
#include "ui/UIGamePlayPanel.h"
#include "ui/UIMainMenuPanel.h"

using namespace game;

namespace {

// A screen size in pixels, the parameter each layout test is run with.
struct Screen {
    int width;
    int height;
};

// A measured node of a panel. The path is kept beside the rectangle so that a failed check can
// name the block.
struct Block {
    std::string path;
    platform::UIRect rect;  // screen pixels, y down
};

std::string Describe(const platform::UIRect& r) {
    return "(" + std::to_string(r.min.x) + ", " + std::to_string(r.min.y) + ") size (" +
           std::to_string(r.size.x) + ", " + std::to_string(r.size.y) + ")";
}

// Each test calls Start to reach the menu, brings up the panel it wants, measures it with Blocks
// and passes the result to ExpectOnScreenAndApart.
class LayoutTest : public ::testing::TestWithParam<Screen> {
protected:
    // The game at its main menu on this screen, at the given level index (the level played is
    // the same short test level whatever the index: only the panels matter here).
    void Start(int levelIndex) {
        // The script is empty, so nothing touches the menu and the game is still there when the
        // 1.5 s are over.
        CommandLine c = ui_tests::HeadlessRun("ui-layout", "", 1.5, "Levels/Test/HoleAhead");
        c.width = GetParam().width;
        c.height = GetParam().height;
        c.level = levelIndex;
        app = std::make_unique<GameApp>(c);
        Frames();
        // A failed assertion here leaves only Start, not the test that called it.
        ASSERT_EQ(ui_tests::CurrentState(), "MainMenuState");
    }
    void Frames() {
        while (!app->ShouldStop())
            app->Frame(0.0f);
    }
    // Runs on for `seconds` more game time.
    void RunFor(double seconds) {
        // Start has used up the timed run, so ShouldStop is already true; this loop goes by the
        // game clock instead.
        double until = platform::Time::TimeSinceStart() + seconds;
        while (platform::Time::TimeSinceStart() < until)
            app->Frame(0.0f);
    }
    std::vector<Block> Blocks(const UIPanel& panel, const std::vector<std::string>& paths) {
        // Layout is brought up to date by hand because a test may show a panel or switch a node on
        // without stepping a frame afterwards, and the rectangles read below would then be old.
        app->ActiveScene()->Module<platform::UISystem>().UpdateLayout();
        std::vector<Block> out;
        for (const std::string& path : paths) {
            platform::Node* node = panel.GetNode().Find(path);
            EXPECT_NE(node, nullptr) << path;
            // EXPECT_NE records the failure but does not stop, so a missing node is skipped before
            // it is dereferenced and the other blocks are still measured.
            if (!node)
                continue;
            EXPECT_TRUE(node->ActiveInHierarchy()) << path << " is shown";
            out.push_back({path, node->GetComponent<platform::RectTransform>()->ScreenRect()});
        }
        return out;
    }
    void ExpectOnScreenAndApart(const std::vector<Block>& blocks) {
        const glm::vec2 screen(GetParam().width, GetParam().height);
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            const platform::UIRect& r = blocks[i].rect;
            // Half a pixel of slack on every edge absorbs rounding in the scaled layout.
            EXPECT_TRUE(r.min.x >= -0.5f && r.min.y >= -0.5f && r.Max().x <= screen.x + 0.5f &&
                        r.Max().y <= screen.y + 0.5f)
                << blocks[i].path << " leaves the screen: " << Describe(r);
            // Starting at i + 1 compares each pair once and never a block with itself.
            for (std::size_t j = i + 1; j < blocks.size(); ++j) {
                const platform::UIRect& o = blocks[j].rect;
                // Two rectangles are apart when one ends before the other begins on at least one
                // axis. If one ends at x = 100, a neighbour starting at 99.6 still passes (100 <=
                // 100.1), while one starting at 99 fails (100 > 99.5) unless the two are separated
                // vertically.
                bool apart = r.Max().x <= o.min.x + 0.5f || o.Max().x <= r.min.x + 0.5f ||
                             r.Max().y <= o.min.y + 0.5f || o.Max().y <= r.min.y + 0.5f;
                EXPECT_TRUE(apart) << blocks[i].path << " " << Describe(r) << " covers "
                                   << blocks[j].path << " " << Describe(o);
            }
        }
    }

    // Owned by the fixture so that the panels and nodes a test points to stay alive until its body
    // has ended.
    std::unique_ptr<GameApp> app;
};

TEST_P(LayoutTest, MainMenuOnTheFirstLevel) {
    Start(0);
    ExpectOnScreenAndApart(
        Blocks(*ui_tests::FindPanel<UIMainMenuPanel>(),
               {"Root/Top/LevelTitle", "Root/Top/StyleProgress", "Root/VibroButton",
                "Root/StartHint/Hint", "Root/StartHint/SubHint", "Root/TutorialAnchor"}));
}

TEST_P(LayoutTest, MainMenuWithThePlacesOfShopAndUpgrades) {
    // Level index 1 is the case in which the upgrade views and the shop button must be active too;
    // Blocks fails for a listed node that is hidden.
    Start(1);
    ExpectOnScreenAndApart(Blocks(
        *ui_tests::FindPanel<UIMainMenuPanel>(),
        {"Root/Top/LevelTitle", "Root/Top/StyleProgress", "Root/VibroButton", "Root/StartHint/Hint",
         "Root/StartHint/SubHint", "Root/TutorialAnchor", "Root/BottomPanel/LengthUpgradeView",
         "Root/BottomPanel/InComeUpgradeView", "Root/ShopButton"}));
}

TEST_P(LayoutTest, GameplayHudWithAHintShown) {
    Start(0);
    // The start handler is called directly because the run has no scripted finger to press the
    // menu.
    ui_tests::FindPanel<UIMainMenuPanel>()->G_StartLevel();
    auto* hud = ui_tests::FindPanel<UIGamePlayPanel>();
    ASSERT_TRUE(hud->IsVisible());
    hud->ShowTutorialStep(TutorialType::Blob);
    RunFor(1.0);
    // The test level has no finish, so the HUD keeps the bar away; its place is measured.
    hud->GetNode().Find("Root/Top/ProgressBar")->SetActive(true);
    ExpectOnScreenAndApart(Blocks(*hud, {"Root/Top/LevelTitle", "Root/Top/ProgressBar",
                                         "Root/VibroButton", "Root/Hints/BlobHint"}));
}

TEST_P(LayoutTest, LevelFailedPanel) {
    Start(0);
    auto& screens = ServicesHub::Container->Resolve<ScreenService>();
    // The panel is asked for directly, so no snake has to die first. No frame follows; the layout
    // update in Blocks places it.
    screens.ShowPanelByType(UIPanelType::LEVEL_FAILED_PANEL, true);
    const UIPanel& failed = *screens.CurrentPanel();
    ASSERT_EQ(failed.PanelType, UIPanelType::LEVEL_FAILED_PANEL);
    // The card encloses its own parts, and a parent checked together with its child would count as
    // covering it. So the card and the badge are each checked alone, which tests only that they
    // stay on the screen, and the texts and the button are compared with each other.
    ExpectOnScreenAndApart(Blocks(failed, {"Root/Card"}));
    ExpectOnScreenAndApart(Blocks(failed, {"Root/Card/Badge"}));
    ExpectOnScreenAndApart(
        Blocks(failed, {"Root/Card/Title", "Root/Card/Subtitle", "Root/Card/RestratButton"}));
}

// Every test above runs once on each screen, both upright and wide ones.
INSTANTIATE_TEST_SUITE_P(Screens, LayoutTest,
                         ::testing::Values(Screen{540, 960}, Screen{1080, 2400}, Screen{768, 1024},
                                           Screen{1280, 720}, Screen{1920, 1080}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             // GoogleTest accepts only letters, digits and underscores in a test
                             // name, so the sizes are joined with an x, as in 540x960.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
