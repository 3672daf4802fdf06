// Rewarded videos in the running game: the stand-in set to play, to be unavailable or to fail
// (the reward comes once, or not at all, and the `ad` line says which), the cover that holds
// every touch while a video plays, and a reward that arrives after its state has gone.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameRun.h"
#include "economy/TinyPlayerData.h"
#include "framework/GameSceneReferences.h"
#include "framework/ServicesHub.h"
#include "monetisation/AdLoadingScreen.h"
#include "monetisation/AdsService.h"
#include "monetisation/IRewardedVideoSource.h"
#include "monetisation/UIRewardeButtonView.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "ui/MultiplyMiniGame.h"
#include "ui/UICompleteLevelPanel.h"

using namespace game;
using ui_tests::HeadlessRun;

namespace {

constexpr const char* kRewardedLevel = "Levels/Test/StraightFinish";
constexpr const char* kRewardedFinger = "1.5 down 270 700\n";

AdsService& Ads() {
    return ServicesHub::Container->Resolve<AdsService>();
}

// The condition is tested before each frame, so no frame runs if it already holds. The loop also
// ends when the run's time is up, so a caller has to check that what it waited for came about.
template <class Done>
void RunRewardedUntil(GameApp& app, Done&& done) {
    while (!app.ShouldStop() && !done())
        app.Frame(0.0f);
}

// Covers the whole run so far, not just what is new. A test that wants only the lines of one step
// takes the size before it and compares.
std::vector<nlohmann::json> Lines(const GameApp& app, const std::string& event) {
    std::vector<nlohmann::json> out;
    for (const nlohmann::json& e : ui_tests::Events(app)) {
        if (e["event"] == event)
            out.push_back(e);
    }
    return out;
}

// Each comparison adds 0 or 1. Lines are counted whatever their sdk, so an event reported to two
// of them counts twice; a test that cares filters on "sdk" itself.
int CountAnalytics(const GameApp& app, const std::string& name) {
    int n = 0;
    for (const nlohmann::json& e : Lines(app, "analytics"))
        n += e["name"] == name;
    return n;
}

struct ModeCase {
    const char* mode;
    const char* result;  // of the `ad` line
    bool paid;
};

class VideoModes : public ::testing::TestWithParam<ModeCase> {};

// Wins the level to get the panel, presses its multiply button twice, then compares coins, `ad`
// lines and analytics with the mode. For "ok" that means one `ad` line and one payment, for the
// two unpaid modes two `ad` lines and unchanged coins.
TEST_P(VideoModes, TheMultiplyButtonPaysOnceOnlyWhenTheVideoPlays) {
    const ModeCase& m = GetParam();
    CommandLine c =
        HeadlessRun(std::string("ads-mode-") + m.mode, kRewardedFinger, 30.0, kRewardedLevel);
    c.ads = m.mode;
    GameApp app(c);
    UICompleteLevelPanel* panel = nullptr;
    // The panel is looked up anew on each pass, as it is there only after the win; being found is
    // not enough, it has to be visible before it can be pressed.
    RunRewardedUntil(app, [&] {
        panel = ui_tests::FindPanel<UICompleteLevelPanel>();
        return panel && panel->IsVisible();
    });
    ASSERT_NE(panel, nullptr);
    // Taken with the panel already open, so whatever the run wrote earlier stays out of the
    // comparison.
    const int before = TinyPlayerData::Coins();
    const std::size_t coinLinesBefore = Lines(app, "coins").size();
    // Pressed, and pressed again once the first video is over: a paid panel asks no more,
    // an unpaid one asks again and gets the same answer.
    for (int press = 0; press < 2; ++press) {
        panel->G_Multiply();
        // Sixty frames are about a second of game time, which lets the first video finish before
        // the second press.
        for (int i = 0; i < 60; ++i)
            app.Frame(0.0f);
    }
    const std::string mode = m.mode;
    const int presses = m.paid ? 1 : 2;

    int withResult = 0;
    for (const nlohmann::json& ad : Lines(app, "ad")) {
        EXPECT_EQ(ad["kind"], "rewarded");
        EXPECT_EQ(ad["placement"], "multiply_reward");
        EXPECT_EQ(ad["result"], m.result);
        ++withResult;
    }
    EXPECT_EQ(withResult, presses);
    // The expected count is 0 for "unavailable", 1 for "ok" and 2 for "fail", where both presses
    // get as far as a video.
    EXPECT_EQ(CountAnalytics(app, "custom_ad_rewarded_click"), mode == "unavailable" ? 0 : presses)
        << "the click is reported only when a video could be shown";
    EXPECT_FALSE(Ads().IsShowingRewarded());
    if (m.paid) {
        // Read after both presses, so it relies on the multiplier keeping the value it was paid
        // with. With a reward of 50 and a multiplier of 3, the coins would have to rise by 150.
        const int expected = panel->CurrentReward() * panel->_miniGame->CurrentMultiplierValue;
        EXPECT_EQ(TinyPlayerData::Coins(), before + expected);
        const std::vector<nlohmann::json> coins = Lines(app, "coins");
        ASSERT_EQ(coins.size(), coinLinesBefore + 1) << "one payment";
        EXPECT_EQ(coins.back()["delta"], expected);
        EXPECT_EQ(CountAnalytics(app, "ad_rewarded_complete"), 1);
    } else {
        EXPECT_EQ(TinyPlayerData::Coins(), before) << "nothing without the video";
        EXPECT_EQ(Lines(app, "coins").size(), coinLinesBefore);
        // Only a video that started can fail: two presses give 2 lines for "fail", and 0 for
        // "unavailable".
        EXPECT_EQ(CountAnalytics(app, "ad_rewarded_fail"), mode == "fail" ? presses : 0);
        // The app-metrics report at once; the library's queued copy goes up with a later
        // upload (here the second failure's report).
        int toMetrics = 0;
        for (const nlohmann::json& e : Lines(app, "analytics"))
            toMetrics += e["name"] == "custom_ad_rewarded_fail" && e["sdk"] == "AppMetrics";
        EXPECT_EQ(toMetrics, mode == "fail" ? presses : 0);
    }
}

// The mode is also the test's name suffix, so a new mode has to be made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Stand_in, VideoModes,
                         ::testing::Values(ModeCase{"ok", "shown", true},
                                           ModeCase{"unavailable", "unavailable", false},
                                           ModeCase{"fail", "failed", false}),
                         [](const auto& info) { return std::string(info.param.mode); });

// The first touch, from 1.3 to 1.4 s, falls inside the video; the state is checked at 2.1 s, after
// the video and before the second touch at 2.3 s. That order tells a touch that was dropped from
// one that was merely held back until the cover went.
TEST(VideoCover, ATouchWhileAVideoPlaysDoesNotStartTheLevel) {
    // The video is asked for at 1.0 s and plays 1 s; the finger goes down in it, then after.
    CommandLine c = HeadlessRun("ads-cover", "1.3 down 270 700\n1.4 up\n2.3 down 270 700\n", 2.6);
    c.adSeconds = 1.0;
    GameApp app(c);
    RunRewardedUntil(app, [] { return platform::Time::TimeSinceStart() >= 1.0; });
    ASSERT_EQ(ui_tests::CurrentState(), "MainMenuState");
    int rewards = 0;
    ASSERT_TRUE(Ads().TryShowRewarded("snakelevel_upgrade", [&] { ++rewards; }));
    ASSERT_NE(Ads().LoadingScreen(), nullptr);
    EXPECT_TRUE(Ads().LoadingScreen()->IsShown());
    RunRewardedUntil(app, [] { return platform::Time::TimeSinceStart() >= 2.1; });
    EXPECT_EQ(ui_tests::CurrentState(), "MainMenuState") << "the touch under the cover";
    EXPECT_FALSE(Ads().LoadingScreen()->IsShown());
    EXPECT_EQ(rewards, 1);
    // A condition that stays false plays the run to its end at 2.6 s, past the second touch.
    RunRewardedUntil(app, [] { return false; });
    EXPECT_EQ(ui_tests::CurrentState(), "GameplayState") << "a touch after the video starts it";
}

// A video source whose callbacks the test fires by hand.
class HandSource : public IRewardedVideoSource {
public:
    // Reports itself ready at once and keeps the listener, which it does not own, for the test to
    // call later.
    void Start(Listener& listener) override {
        _listener = &listener;
        listener.OnSdkInitialized();
    }
    // Says at once that a video is there. It goes through the stored listener, so Start has to
    // come first.
    void LoadRewarded() override { _listener->OnRewardedAvailabilityChanged(true); }
    // Leaves the video open: no closed, rewarded or failed event comes until the test sends one.
    void ShowRewarded(const std::string&) override {}
    void Update(float) override {}
    Listener* _listener = nullptr;
};

// Runs the same late reward twice. In the "gone" case a touch at 1.5 s moves the game from the
// menu to gameplay between the request and the reward; in the "kept" case there is no touch and
// the menu stays.
TEST(LateReward, ARewardThatArrivesAfterItsStateIsGoneIsIgnored) {
    struct Case {
        bool stateChangesFirst;
        int rewards;
    } cases[] = {{false, 1}, {true, 0}};
    for (const Case& k : cases) {
        CommandLine c =
            HeadlessRun(std::string("ads-late-") + (k.stateChangesFirst ? "gone" : "kept"),
                        k.stateChangesFirst ? "1.5 down 270 700\n" : "", 2.0);
        GameApp app(c);
        RunRewardedUntil(app, [] { return platform::Time::TimeSinceStart() >= 1.0; });
        auto source = std::make_unique<HandSource>();
        // Ownership moves to the service on the next line, so this plain pointer is what the test
        // keeps; it is good only while the service holds the source.
        HandSource* hand = source.get();
        Ads().SetVideoSource(std::move(source));
        int rewards = 0;
        ASSERT_TRUE(Ads().TryShowRewarded("income_upgrade", [&] { ++rewards; }));
        hand->_listener->OnRewardedClosed();
        RunRewardedUntil(app, [] { return platform::Time::TimeSinceStart() >= 1.8; });
        EXPECT_EQ(ui_tests::CurrentState(),
                  k.stateChangesFirst ? "GameplayState" : "MainMenuState");
        // Closed first, rewarded late: pays only if the menu that asked is still there.
        hand->_listener->OnRewardedEvent("income_upgrade");
        // The duplicate must add nothing: the count stays 1 with the menu kept and 0 with it gone.
        hand->_listener->OnRewardedEvent("income_upgrade");
        EXPECT_EQ(rewards, k.rewards) << (k.stateChangesFirst ? "state gone" : "state kept");
    }
}

// Builds the button by hand under the UI root and switches availability through HandSource,
// checking both looks of the view.
TEST(RewardedButton, WaitsInItsLoadingStateAndTurnsOnInTheFrameAVideoIsThere) {
    GameApp app(HeadlessRun("ads-button", "", 2.0));
    RunRewardedUntil(app, [] { return platform::Time::TimeSinceStart() >= 1.0; });
    auto source = std::make_unique<HandSource>();
    HandSource* hand = source.get();
    Ads().SetVideoSource(std::move(source));
    // HandSource can report a video as soon as it is loaded, so this takes it back and the button
    // starts out waiting.
    hand->_listener->OnRewardedAvailabilityChanged(false);

    platform::Scene& scene = *GameSceneReferences::UiRoot()->GetScene();
    platform::Node* node = scene.CreateNode("VideoButton", GameSceneReferences::UiRoot());
    auto* view = node->AddComponent<UIRewardeButtonView>();
    view->RewardedButton = node->AddComponent<platform::UIButton>();
    view->LoadingState = scene.CreateNode("Loading", node);
    view->VideoIcon = scene.CreateNode("Video", node);
    auto* image = node->AddComponent<platform::UIImage>();
    // The first colour is for a button that is ready, the second for one that waits, as the checks
    // below expect.
    view->ImagesToDeactivate.push_back({image, glm::vec4(1.0f), glm::vec4(0.5f)});

    view->RefreshState();
    // Several frames, to show that waiting lasts while nothing changes and does not end by itself.
    for (int i = 0; i < 3; ++i) {
        app.Frame(0.0f);
        EXPECT_FALSE(view->RewardedButton->Interactable());
        EXPECT_TRUE(view->LoadingState->ActiveSelf());
        EXPECT_FALSE(view->VideoIcon->ActiveSelf());
        EXPECT_EQ(image->Color, glm::vec4(0.5f));
    }
    hand->_listener->OnRewardedAvailabilityChanged(true);
    app.Frame(0.0f);
    EXPECT_TRUE(view->IsActive());
    EXPECT_TRUE(view->RewardedButton->Interactable());
    EXPECT_FALSE(view->LoadingState->ActiveSelf());
    EXPECT_TRUE(view->VideoIcon->ActiveSelf());
    EXPECT_EQ(image->Color, glm::vec4(1.0f));

    // Refreshed while a video is there: on again at once, no frame in between.
    view->RefreshState();
    EXPECT_TRUE(view->IsActive());
    EXPECT_TRUE(view->RewardedButton->Interactable());
}

}  // namespace
