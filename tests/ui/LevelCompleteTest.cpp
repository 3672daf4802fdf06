// The level complete panel on a won level: the reward it pays for the skip and for a video,
// when the skip appears, the pointer freezing on the multiply press, and a whole run from the
// win to the next level.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "GameRun.h"
#include "economy/TinyPlayerData.h"
#include "framework/LevelsMangerService.h"
#include "framework/ResourcesService.h"
#include "framework/ServicesHub.h"
#include "level/ILevelFinish.h"
#include "level/LevelController.h"
#include "monetisation/AdsService.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIText.h"
#include "ui/MultiplyMiniGame.h"
#include "ui/UICompleteLevelPanel.h"
#include "ui/UIMultiplierGameSlot.h"

using namespace game;
using ui_tests::HeadlessRun;

namespace {

constexpr const char* kCompleteLevel = "Levels/Test/StraightFinish";
// The finger goes down on the menu and stays down: the snake runs straight to the finish.
constexpr const char* kHoldFinger = "1.5 down 270 700\n";

// A finish that reports a fixed multiplier, standing in for the finish the snake reached.
class FixedMultiplierFinish : public platform::ComponentT<FixedMultiplierFinish, ILevelFinish> {
public:
    static constexpr const char* kTypeName = "FixedMultiplierFinish";
    explicit FixedMultiplierFinish(int multiplier) : _multiplier(multiplier) {}
    // Null will do, since this finish is put in place only after the level has been won and
    // nothing has to run into it.
    platform::Node* FinishTrigger() const override { return nullptr; }
    int Multiplier() const override { return _multiplier; }

private:
    int _multiplier;
};

// Runs until the level complete panel is shown (or the run ends).
UICompleteLevelPanel* RunUntilPanelShown(GameApp& app) {
    // The panel is looked up anew after every frame, because the UI root may not exist in the
    // first ones. Null is returned when the run ends first, so callers assert on the result.
    while (!app.ShouldStop()) {
        app.Frame(0.0f);
        auto* panel = ui_tests::FindPanel<UICompleteLevelPanel>();
        if (panel && panel->IsVisible())
            return panel;
    }
    return nullptr;
}

// Steps frames until `done` holds. The condition is tested before the first frame, so one that
// already holds costs no frame. The end of the run stops the loop as well, so callers have to
// check the condition again afterwards.
template <class Done>
void RunUntil(GameApp& app, Done&& done) {
    while (!app.ShouldStop() && !done())
        app.Frame(0.0f);
}

// One way of taking the reward. The name serves both the data directory and the test's name;
// expectedCoins is what the balance must gain in total.
struct PaidCase {
    const char* name;
    bool video;
    int multiplierUnderPointer;  // video only
    int expectedCoins;
};

class RewardPaid : public ::testing::TestWithParam<PaidCase> {};

TEST_P(RewardPaid, BaseRewardTimesFinishMultiplierAndTimesTheSlotForAVideo) {
    const PaidCase& p = GetParam();
    GameApp app(
        HeadlessRun(std::string("ui-complete-") + p.name, kHoldFinger, 30.0, kCompleteLevel));
    UICompleteLevelPanel* panel = RunUntilPanelShown(app);
    ASSERT_NE(panel, nullptr) << "the level was won";

    // Income level 0 pays 50 in this table, and the finish below multiplies by 3, which gives the
    // 150 shown. A video then multiplies by the slot: 150 * 4 = 600, or 150 * 2 = 300.
    UpgradesConfig config;
    config.RewardUpgradesValues = {{0, 50}, {100, 80}};
    TinyPlayerData::SetInComeLevel(0);
    LevelController* level =
        ServicesHub::Container->Resolve<LevelsMangerService>().CurrentLevelController();
    ASSERT_NE(level, nullptr);
    FixedMultiplierFinish finish(3);
    ILevelFinish* authored = level->finishController;
    level->finishController = &finish;
    panel->OverrideConfig(&config);
    // The panel was already shown with the level's own values, so it is hidden and shown again to
    // work out the reward from the replaced table and finish.
    panel->Hide();
    panel->Show();
    level->finishController = authored;

    ASSERT_NE(panel->_rewardEarned, nullptr);
    EXPECT_EQ(panel->_rewardEarned->Text(), "+150");
    EXPECT_EQ(panel->CurrentReward(), 150);

    // The balance is compared with this value and not with zero, so coins held earlier do not
    // matter.
    const int before = TinyPlayerData::Coins();
    if (p.video) {
        MultiplyMiniGame* game = panel->_miniGame;
        // The pointer keeps swinging, so the test waits for the wanted slot to come under it. No
        // frame runs between this and the press, so the value cannot change in between.
        RunUntil(app, [&] { return game->CurrentMultiplierValue == p.multiplierUnderPointer; });
        ASSERT_EQ(game->CurrentMultiplierValue, p.multiplierUnderPointer);
        ASSERT_TRUE(ServicesHub::Container->Resolve<AdsService>().IsCanShowRewarded());
        panel->G_Multiply();
        EXPECT_EQ(TinyPlayerData::Coins(), before) << "nothing is paid before the video ends";
    } else {
        // The skip pays only once it has appeared, so the press has to wait for it.
        RunUntil(app, [&] { return panel->SkipButton->ActiveInHierarchy(); });
        panel->G_NoThanks();
        EXPECT_EQ(TinyPlayerData::Coins(), before + p.expectedCoins) << "paid before the flight";
    }
    // After a skip the coins are already paid and this returns at once; after a multiply press it
    // runs the frames until the video has ended and paid.
    RunUntil(app, [&] { return TinyPlayerData::Coins() != before; });
    EXPECT_EQ(TinyPlayerData::Coins(), before + p.expectedCoins);
    // Both buttons are locked: a second press pays nothing more.
    panel->G_NoThanks();
    panel->G_Multiply();
    EXPECT_EQ(TinyPlayerData::Coins(), before + p.expectedCoins);
    // The panel holds a pointer to the local table, which is destroyed before the game is, so it
    // has to be dropped first.
    panel->OverrideConfig(nullptr);
}

INSTANTIATE_TEST_SUITE_P(LevelComplete, RewardPaid,
                         ::testing::Values(PaidCase{"skip", false, 0, 150},
                                           PaidCase{"video-x4", true, 4, 600},
                                           PaidCase{"video-x2", true, 2, 300}),
                         [](const auto& info) {
                             // Hyphens are not allowed in a GoogleTest name, so video-x4 becomes
                             // video_x4 here; the data directory keeps the hyphen.
                             std::string n = info.param.name;
                             for (char& c : n)
                                 if (c == '-')
                                     c = '_';
                             return n;
                         });

TEST(LevelComplete, TheSkipAppearsOnlyAfterTheDelayAndPaysNothingBefore) {
    GameApp app(HeadlessRun("ui-complete-skip-delay", kHoldFinger, 30.0, kCompleteLevel));
    UICompleteLevelPanel* panel = RunUntilPanelShown(app);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->SkipButton, nullptr);
    const double shownAt = platform::Time::TimeSinceStart();
    const float delay = panel->SkipButtonDelay();
    // With no delay the skip could be there from the start, and the checks for the hidden button
    // would mean nothing.
    ASSERT_GT(delay, 0.0f);

    const int before = TinyPlayerData::Coins();
    EXPECT_FALSE(panel->SkipButton->ActiveInHierarchy());
    // Calling the handler directly goes past the hidden button, so it is the panel itself that has
    // to refuse the early press.
    panel->G_NoThanks();
    EXPECT_EQ(TinyPlayerData::Coins(), before) << "the hidden skip takes nothing";

    double appearedAt = -1;
    while (!app.ShouldStop() && appearedAt < 0) {
        app.Frame(0.0f);
        if (panel->SkipButton->ActiveInHierarchy())
            appearedAt = platform::Time::TimeSinceStart();
    }
    ASSERT_GE(appearedAt, 0) << "the skip appeared";
    // Both times are read after whole frames, so they can miss the exact moment by a frame; 0.05 s
    // leaves room for that.
    EXPECT_NEAR(appearedAt - shownAt, delay, 0.05);
    auto* button = panel->SkipButton->GetComponent<platform::UIButton>();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->IsInteractable());
}

TEST(LevelComplete, TheMultiplyPressFreezesThePointerAtOnce) {
    GameApp app(HeadlessRun("ui-complete-freeze", kHoldFinger, 30.0, kCompleteLevel));
    UICompleteLevelPanel* panel = RunUntilPanelShown(app);
    ASSERT_NE(panel, nullptr);
    MultiplyMiniGame* game = panel->_miniGame;
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->PointerPivot, nullptr);
    for (int i = 0; i < 20; ++i)
        app.Frame(0.0f);
    const glm::quat swinging = game->PointerPivot->GetNode().LocalRotation();
    // One more frame has to turn the pointer. Without this proof, a pointer that never moved would
    // pass the frozen checks below.
    app.Frame(0.0f);
    ASSERT_NE(game->PointerPivot->GetNode().LocalRotation(), swinging) << "the pointer swings";

    panel->G_Multiply();
    // No frame is stepped between the press and these reads, so the mini game must have stopped
    // within the call itself.
    EXPECT_FALSE(game->IsStarted());
    const glm::quat frozen = game->PointerPivot->GetNode().LocalRotation();
    const int value = game->CurrentMultiplierValue;
    EXPECT_TRUE(ServicesHub::Container->Resolve<AdsService>().IsShowingRewarded())
        << "the video was asked for";
    // Exact equality is right here: a stopped pointer is not written again, so not even rounding
    // may change its rotation.
    for (int i = 0; i < 10; ++i) {
        app.Frame(0.0f);
        EXPECT_EQ(game->PointerPivot->GetNode().LocalRotation(), frozen);
        EXPECT_EQ(game->CurrentMultiplierValue, value);
    }
    auto* skip = panel->SkipButton->GetComponent<platform::UIButton>();
    EXPECT_FALSE(skip->Interactable()) << "the skip waits while the video plays";
}

// With the win at about 6.7 s and a 3 s delay, the skip is due near 9.7 s. The tap at 11.0 s
// leaves over a second to spare, and the 5 s after it cover the coin flight and the next load.
TEST(LevelComplete, AWinShowsThePanelTheSkipPaysAndTheNextLevelLoads) {
    // The level is won at about 6.7 s (a level-1 snake stops on the finish's first platform);
    // the skip shows 3 s later.
    GameApp app(HeadlessRun("ui-complete-run", std::string(kHoldFinger) + "11.0 tap SkipButton\n",
                            16.0, kCompleteLevel));
    std::vector<std::string> screenLines;
    // The lines are copied into strings, since a view need not outlive the call. The handler
    // refers to the local list, so it is unsubscribed before that list goes away.
    auto token = platform::Log::OnLine().Subscribe([&](platform::LogLevel, std::string_view l) {
        // Searching backwards from position 0 can match only at the start, so this is a test for
        // the prefix.
        if (l.rfind("[SCREEN]", 0) == 0)
            screenLines.emplace_back(l);
    });
    const int before = TinyPlayerData::Coins();
    // -1 marks a load or a reward that was never seen; neither can be mistaken for a balance or a
    // payment of 0.
    int coinsAtNextLoad = -1;
    int rewardShown = -1;
    std::string previous;
    while (!app.ShouldStop()) {
        app.Frame(0.0f);
        const std::string state = ui_tests::CurrentState();
        if (auto* panel = ui_tests::FindPanel<UICompleteLevelPanel>(); panel && panel->IsVisible())
            rewardShown = panel->CurrentReward();
        // The load runs through to the menu within its frame.
        if (previous == "ResultState" && state != "ResultState")
            coinsAtNextLoad = TinyPlayerData::Coins();
        // Keeping the last frame's state lets the next one notice the step out of ResultState, the
        // moment at which the balance is read.
        previous = state;
    }
    platform::Log::OnLine().Unsubscribe(token);

    EXPECT_NE(std::find(screenLines.begin(), screenLines.end(),
                        "[SCREEN] Screen of type LEVEL_COMPLETE_PANEL is showed"),
              screenLines.end());
    // The base is read from the game's own table at the stored income level, so the test still
    // holds when the rewards are retuned.
    const int base =
        ServicesHub::Container->Resolve<ResourcesService>().UpgradesConfig().RewardForIncomeLevel(
            TinyPlayerData::InComeLevel());
    EXPECT_EQ(rewardShown, base * 1) << "the first platform pays multiplier 1";
    EXPECT_GT(rewardShown, 0);
    EXPECT_EQ(coinsAtNextLoad, before + rewardShown) << "the skip paid the base reward";

    std::vector<int> levelIndices;
    for (const auto& e : ui_tests::Events(app)) {
        if (e["event"] == "level_loaded")
            levelIndices.push_back(e["index"]);
    }
    // The whole list is compared, so loading level 0 again or a third load within the run would
    // fail as well.
    EXPECT_EQ(levelIndices, (std::vector<int>{0, 1})) << "the next level is loaded after the win";
}

}  // namespace
