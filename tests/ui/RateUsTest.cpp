// The review prompt: asked for when the tenth level (index 9) is won, once in the game's
// life; the local store review is a panel that closes by itself in a headless run, and the
// game goes on to the result only after it.
#include <gtest/gtest.h>

#include <string>

#include "GameRun.h"
#include "economy/TinyPlayerData.h"
#include "framework/GameSceneReferences.h"
#include "framework/LevelsMangerService.h"
#include "framework/ServicesHub.h"
#include "monetisation/RateUsService.h"
#include "monetisation/StoreReviewScreen.h"
#include "platform/core/Node.h"
#include "platform/store/KeyValueStore.h"

using namespace game;
using ui_tests::HeadlessRun;

namespace {

// Plays a short level in whole headless games to see when the review panel comes up and what is
// saved about it. A CommandLine fixes the level and the data directory; WinAt runs a GameApp on it
// frame by frame and condenses the run into an Outcome for the tests to compare. The flag in the
// data directory links runs: a second run on the same CommandLine starts from what the first one
// stored.
constexpr const char* kRateUsLevel = "Levels/Test/StraightFinish";
constexpr const char* kRateUsFinger = "1.5 down 270 700\n";

// Null until there is a UI root with such a panel under it, so it can be polled after each frame.
StoreReviewScreen* ReviewPanel() {
    platform::Node* ui = GameSceneReferences::UiRoot();
    return ui ? ui->GetComponentInChildren<StoreReviewScreen>(false) : nullptr;
}

struct Outcome {
    bool prompted = false;
    bool resultWhilePrompted = false;
    bool won = false;
};

// Plays the level at `levelIndex` to its win and a little past it.
Outcome WinAt(const CommandLine& c) {
    Outcome o;
    GameApp app(c);
    while (!app.ShouldStop()) {
        app.Frame(0.0f);
        // Looked for after each frame: the panel closes by itself, and a look at the end of the
        // run would miss it.
        if (ReviewPanel()) {
            o.prompted = true;
            o.resultWhilePrompted |= ui_tests::CurrentState() == "ResultState";
        }
        o.won |= ui_tests::CurrentState() == "ResultState";
    }
    return o;
}

TEST(RateUs, TheTenthLevelsWinPromptsOnceAndTheGameWaitsForIt) {
    // Indexes 8 and 10 are the neighbours of 9, so a prompt that is off by one or uses "at least"
    // fails here.
    struct Case {
        int level;
        bool shownBefore;
        bool prompted;
    } cases[] = {{9, false, true}, {8, false, false}, {10, false, false}, {9, true, false}};
    for (const Case& k : cases) {
        const std::string name =
            "rateus-" + std::to_string(k.level) + (k.shownBefore ? "-shown" : "");
        CommandLine c = HeadlessRun(name, kRateUsFinger, 9.0, kRateUsLevel);
        c.level = k.level;
        // The braces end this app before WinAt builds its own on the same data directory.
        if (k.shownBefore) {
            GameApp app(c);
            TinyPlayerData::SetIsRateUsShowed(true);
        }
        const Outcome o = WinAt(c);
        EXPECT_TRUE(o.won) << name;
        EXPECT_EQ(o.prompted, k.prompted) << name;
        EXPECT_FALSE(o.resultWhilePrompted) << name << ": the result waits for the review";
        // Opened after WinAt has returned and its app is gone, so this reads what reached the
        // disk. For {9, true, false} the value is still 1.
        platform::KeyValueStore store = platform::KeyValueStore::Open(c.dataDir + "/player.json");
        EXPECT_EQ(store.GetInt(TinyPlayerData::RATE_US_SHOWED_KEY),
                  k.prompted || k.shownBefore ? 1 : 0)
            << name;
    }
}

TEST(RateUs, APromptOnceShownNeverComesAgain) {
    CommandLine c = HeadlessRun("rateus-twice", kRateUsFinger, 9.0, kRateUsLevel);
    c.level = 9;
    EXPECT_TRUE(WinAt(c).prompted);
    EXPECT_FALSE(WinAt(c).prompted) << "the same level won again on the same data";
}

TEST(RateUs, DueOnlyAtTheTenthLevelWhileNotShown) {
    CommandLine c = HeadlessRun("rateus-due", "", 1.0);
    c.level = RateUsService::RATE_US_LEVEL_INDEX;
    GameApp app(c);
    while (!app.ShouldStop())
        app.Frame(0.0f);
    auto& rateUs = ServicesHub::Container->Resolve<RateUsService>();
    ASSERT_EQ(ServicesHub::Container->Resolve<LevelsMangerService>().CurrentLevelIndex(), 9);
    EXPECT_TRUE(rateUs.IsNeedToShow());
    TinyPlayerData::SetIsRateUsShowed(true);
    EXPECT_FALSE(rateUs.IsNeedToShow());
}

}  // namespace
