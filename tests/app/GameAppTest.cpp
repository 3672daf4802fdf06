/*
 * Runs the whole app frame by frame and judges it by its event stream, its log and its active
 * scene. A test builds options on its own data directory, constructs GameApp and calls Frame until
 * the app stops or a set number of frames has passed. Stored progress and consent live in that
 * directory, so reusing it acts as a restart. Tests with `headless` off must set the time step
 * themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "analytics/Tamsoria.h"
#include "app/GameApp.h"
#include "framework/GameBootstrapper.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/UISystem.h"
#include "testing/TestDirs.h"

using namespace game;

namespace {

// `events` has to be on, because the tests read app.Events() to follow the run.
CommandLine Headless(const std::string& dataDir, double seconds) {
    CommandLine c;
    c.headless = true;
    c.dataDir = dataDir;
    c.seconds = seconds;
    c.events = true;
    c.assetsDir = COILRUN_ASSET_DIR;
    return c;
}

// Returns the entered states in order, repeats included; events of other kinds are skipped.
std::vector<std::string> States(const EventStream& events) {
    std::vector<std::string> states;
    for (const auto& line : events.Lines()) {
        auto j = nlohmann::json::parse(line);
        if (j["event"] == "state")
            states.push_back(j["name"]);
    }
    return states;
}

TEST(GameApp, HeadlessRunReachesTheMainMenuThroughBootAndLoad) {
    GameApp app(Headless(testing_support::FreshDir("menu"), 3.0));
    // A headless run advances time by its own step, so passing 0 still brings it to the 3 second
    // limit.
    while (!app.ShouldStop())
        app.Frame(0.0f);
    ASSERT_NE(app.ActiveScene(), nullptr);
    EXPECT_EQ(app.ActiveScene()->BuildIndex(), 1) << "the game scene replaced the loader";
    EXPECT_EQ(States(*app.Events()),
              (std::vector<std::string>{"BootState", "LoadGameState", "MainMenuState"}));
    bool levelLoaded = false;
    for (const auto& line : app.Events()->Lines()) {
        auto j = nlohmann::json::parse(line);
        // The last "level_loaded" event decides, so loading a different level later would turn
        // this false again.
        if (j["event"] == "level_loaded")
            levelLoaded = j["index"] == 0;
    }
    EXPECT_TRUE(levelLoaded) << "the first level (index 0) is reported";
    ASSERT_NE(GameBootstrapper::Instance(), nullptr);
    // The tolerance is far below one frame (about 0.0167 s at 60 per second), so stopping a frame
    // late would fail.
    EXPECT_NEAR(platform::Time::TimeSinceStart(), 3.0, 1e-6);
}

TEST(GameApp, CorruptStoreIsMovedAsideWithOneWarningAndTheGameStillStarts) {
    std::string dir = testing_support::FreshDir("corrupt");
    std::filesystem::create_directories(dir);
    // The temporary stream closes at the end of the statement, so the broken file is complete on
    // disk before the app opens it.
    std::ofstream(dir + "/player.json") << "{\"Coins\": 12,";  // cut off mid-write
    std::vector<std::string> warnings;
    auto token =
        platform::Log::OnLine().Subscribe([&](platform::LogLevel level, std::string_view line) {
            if (level == platform::LogLevel::Warning)
                warnings.emplace_back(line);
        });
    {
        GameApp app(Headless(dir, 3.0));
        while (!app.ShouldStop())
            app.Frame(0.0f);
        EXPECT_EQ(States(*app.Events()).back(), "MainMenuState");
    }
    // Done after the app is destroyed, so a warning given during shutdown counts towards the
    // single one allowed.
    platform::Log::OnLine().Unsubscribe(token);
    ASSERT_EQ(warnings.size(), 1u) << (warnings.empty() ? "" : warnings[0]);
    EXPECT_NE(warnings[0].find("player.json"), std::string::npos);
    int aside = 0;
    for (auto& e : std::filesystem::directory_iterator(dir)) {
        // A match at position 0 means the name starts with this prefix; whatever follows it may
        // vary.
        aside += e.path().filename().string().find("player.json.corrupt-") == 0;
    }
    EXPECT_EQ(aside, 1) << "the unreadable store is kept, not deleted";
}

TEST(GameApp, PrivacyConsentIsAskedOnceAndRemembered) {
    std::string dir = testing_support::FreshDir("privacy");
    // Each call starts and ends a complete app on the same directory, so the second run finds what
    // the first one saved.
    auto run = [&](int* prompts) {
        CommandLine c = Headless(dir, 2.0);
        GameApp app(c);
        // A windowed run asks the player; count the asks and accept.
        TamsoriaSDK::Tamsoria::SetConsentPrompt([prompts](std::function<void()> accept) {
            ++*prompts;
            accept();
        });
        while (!app.ShouldStop())
            app.Frame(0.0f);
        return States(*app.Events());
    };
    int first = 0, second = 0;
    EXPECT_EQ(run(&first).back(), "MainMenuState");
    EXPECT_EQ(run(&second).back(), "MainMenuState");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0) << "a later run accepts at once";
}

}  // namespace

namespace {

// A run with a player at the screen: the notice shows on the first run and its button lets
// the game scene load.
TEST(GameApp, FirstWindowedRunShowsThePrivacyNoticeUntilAccepted) {
    CommandLine c = Headless(testing_support::FreshDir("notice"), 6.0);
    c.headless = false;
    std::vector<std::string> info;
    auto token = platform::Log::OnLine().Subscribe(
        [&](platform::LogLevel, std::string_view l) { info.emplace_back(l); });
    GameApp app(c);
    // With `headless` off the step is set by hand: 120 frames of 1/60 s make 2 seconds, so both
    // loops together use 4 of the 6 allowed.
    platform::Time::SetFixedStep(1.0f / 60.0f);
    for (int i = 0; i < 120; ++i)
        app.Frame(0.0f);
    // Unsubscribed ahead of the ASSERTs, which return at once on failure and would leave a handler
    // pointing at a dead vector.
    platform::Log::OnLine().Unsubscribe(token);
    ASSERT_EQ(app.ActiveScene()->BuildIndex(), 0) << "the game waits for consent";
    EXPECT_TRUE(std::any_of(info.begin(), info.end(), [](const std::string& l) {
        return l.find("privacy notice shown") != std::string::npos;
    })) << "the wait is in the log";
    platform::Node* panel = app.ActiveScene()->Find("PrivacyCanvas");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->ActiveInHierarchy());
    auto at = app.ActiveScene()->Module<platform::UISystem>().TapPoint("PrivacyAcceptButton");
    ASSERT_TRUE(at.has_value());
    // Press and release at the same point make a click. The position was checked above because it
    // is an optional.
    platform::Input::Queue({platform::PointerPhase::Down, *at, 0});
    platform::Input::Queue({platform::PointerPhase::Up, *at, 0});
    for (int i = 0; i < 120; ++i)
        app.Frame(0.0f);
    EXPECT_EQ(app.ActiveScene()->BuildIndex(), 1);
    EXPECT_TRUE(TamsoriaSDK::Tamsoria::IsPrivacyAccepted());
}

// A script cannot tap a notice it does not know of: a windowed run with one never waits.
TEST(GameApp, AScriptedWindowedRunNeverWaitsOnThePrivacyNotice) {
    const std::string dir = testing_support::FreshDir("notice-scripted");
    std::filesystem::create_directories(dir);
    CommandLine c = Headless(dir, 6.0);
    c.headless = false;
    c.inputFile = dir + "/input.txt";
    // The only command is due at 5 s, well after the 2 seconds simulated here, so the script's
    // presence, not a tap, is what gets the app past the notice.
    std::ofstream(c.inputFile) << "5.0 down 270 700\n";
    GameApp app(c);
    platform::Time::SetFixedStep(1.0f / 60.0f);
    for (int i = 0; i < 120; ++i)
        app.Frame(0.0f);
    EXPECT_EQ(app.ActiveScene()->BuildIndex(), 1);
}

}  // namespace
