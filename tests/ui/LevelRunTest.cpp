// A level played from the main menu to its end and restarted, through the composition root
// with a scripted finger only: the panels take the finger to the input service themselves.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "GameRun.h"
#include "framework/InputHandler.h"
#include "framework/InputService.h"
#include "framework/ServicesHub.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/UIButton.h"
#include "ui/UIFailedLevelPanel.h"
#include "ui/UIMainMenuPanel.h"

using namespace game;
using ui_tests::Events;
using ui_tests::HeadlessRun;

namespace {

// Plays whole headless games with a scripted finger and checks the cycle of start, loss and
// restart from the outside. The first test runs one game, then goes through its event records and
// log lines in order. The fixture runs a two-attempt game once for its suite and keeps one
// snapshot per frame; its tests only read that shared list, so their order does not matter. The
// last test lets the script run out on the failed panel and calls the panel's restart handler
// directly.
TEST(LevelRun, TheMenuTouchStartsTheLevelTheSnakeDrownsAndRestartLoadsTheSameLevelOnce) {
    // Two taps in the same frame: the second comes too quickly to be a second restart.
    CommandLine c = HeadlessRun("ui-restart",
                                "1.0 down 270 700\n"
                                "6.0 tap RestratButton\n"
                                "6.0 tap RestratButton\n",
                                20.0, "Levels/Test/HoleAhead");
    std::vector<std::string> screenLines;
    // Subscribed before the app is built and removed after the inner scope destroys it, so lines
    // logged during start-up and shutdown are caught as well.
    auto token = platform::Log::OnLine().Subscribe([&](platform::LogLevel, std::string_view l) {
        // Searching backwards from position 0 can only match at the very start, so this is a
        // prefix test.
        if (l.rfind("[SCREEN]", 0) == 0)
            screenLines.emplace_back(l);
    });
    std::vector<nlohmann::json> events;
    {
        GameApp app(c);
        while (!app.ShouldStop())
            app.Frame(0.0f);
        events = Events(app);
    }
    platform::Log::OnLine().Unsubscribe(token);

    // -1 stands for "not seen yet"; the sign checks in the loop below rely on it.
    double gameplayAt = -1, diedAt = -1, resultAt = -1;
    int eatenBeforeDeath = 0, deaths = 0, loadsAfterResult = 0;
    std::vector<int> levelIndices;
    for (const auto& e : events) {
        // Only `state` records supply a name here. Other events leave it empty, so none of the
        // state comparisons below can match them.
        const std::string name = e["event"] == "state" ? e["name"].get<std::string>() : "";
        if (name == "GameplayState" && gameplayAt < 0)
            gameplayAt = e["t"];
        // Food counts only until the first death, so nothing eaten in a later attempt can satisfy
        // the check.
        if (e["event"] == "food_eaten" && diedAt < 0)
            ++eatenBeforeDeath;
        if (e["event"] == "player_died") {
            ++deaths;
            diedAt = e["t"];
        }
        if (name == "ResultState")
            resultAt = e["t"];
        // Loads before the first result belong to start-up and are left out; what remains is what
        // the two taps caused.
        if (name == "LoadGameState" && resultAt >= 0) {
            ++loadsAfterResult;
            EXPECT_DOUBLE_EQ(e["t"].get<double>(), 6.0) << "the tap restarts the level";
        }
        if (e["event"] == "level_loaded")
            levelIndices.push_back(e["index"]);
    }
    EXPECT_DOUBLE_EQ(gameplayAt, 1.0) << "the press on the menu's touch area starts the level";
    EXPECT_GT(eatenBeforeDeath, 0) << "the snake ate on its way";
    EXPECT_EQ(deaths, 1);
    // The two records may carry the same time stamp and the comparison is strict, hence the small
    // allowance: with both at 4.2, 4.2 > 4.199999999 holds.
    EXPECT_GT(resultAt, diedAt - 1e-9) << "drowning ends the level";
    EXPECT_LT(resultAt, 6.0);
    EXPECT_EQ(loadsAfterResult, 1) << "the second tap does not load the level again";
    // One load at start-up and one after the restart, both of index 0. A third load or a step to
    // the next level would change the list.
    EXPECT_EQ(levelIndices, (std::vector<int>{0, 0})) << "a lost level is played again";
    EXPECT_NE(std::find(screenLines.begin(), screenLines.end(),
                        "[SCREEN] Screen of type LEVEL_FAILED_PANEL is showed"),
              screenLines.end());
}

// Two attempts of the level, watched at the end of every frame.
class PanelsThroughTwoAttempts : public ::testing::Test {
protected:
    // Holds copies of plain values, because the app and its panels are gone by the time the tests
    // read them.
    struct Frame {
        double t = 0;
        std::string state;
        std::vector<UIPanelType> visible;
        std::size_t downListeners = 0;  // on the menu's touch area
        std::size_t upListeners = 0;
        bool pressTracked = false;
        bool restartUsable = false;
    };

    // The first press starts attempt one, the tap at 6 s restarts after the loss, and the press at
    // 7 s starts attempt two, which has until 12 s to be lost.
    static void SetUpTestSuite() {
        CommandLine c = HeadlessRun("ui-two-attempts",
                                    "1.0 down 270 700\n"
                                    "6.0 tap RestratButton\n"
                                    "7.0 down 270 700\n",
                                    12.0, "Levels/Test/HoleAhead");
        GameApp app(c);
        while (!app.ShouldStop()) {
            // The snapshot is taken after the frame has run, so a state entered and left within
            // one frame leaves no trace in the list.
            app.Frame(0.0f);
            Frame f;
            f.t = platform::Time::TimeSinceStart();
            f.state = ui_tests::CurrentState();
            f.visible = ui_tests::VisiblePanels();
            // Until the menu and its handler exist both counts stay 0, which is what the row for
            // the empty state expects.
            if (auto* menu = ui_tests::FindPanel<UIMainMenuPanel>(); menu && menu->InputHandler) {
                f.downListeners = menu->InputHandler->OnDown.SubscriberCount();
                f.upListeners = menu->InputHandler->OnUp.SubscriberCount();
            }
            if (ServicesHub::Container && ServicesHub::Container->IsServicesInitialized())
                f.pressTracked = ServicesHub::Container->Resolve<InputService>().IsPointerHandled();
            if (auto* failed = ui_tests::FindPanel<UIFailedLevelPanel>())
                f.restartUsable = failed->RestratButton && failed->RestratButton->Interactable();
            s_frames.push_back(f);
        }
    }
    // The list is static and SetUpTestSuite only appends, so a repeated suite would otherwise
    // start with the old frames.
    static void TearDownTestSuite() { s_frames.clear(); }

    static inline std::vector<Frame> s_frames;
};

TEST_F(PanelsThroughTwoAttempts, BothAttemptsGoThroughMenuPlayAndResult) {
    std::vector<std::string> phases;
    for (const Frame& f : s_frames) {
        // Folds each run of equal states into one entry and skips the frames before the first
        // state.
        if (!f.state.empty() && (phases.empty() || phases.back() != f.state))
            phases.push_back(f.state);
    }
    EXPECT_EQ(phases, (std::vector<std::string>{"MainMenuState", "GameplayState", "ResultState",
                                                "MainMenuState", "GameplayState", "ResultState"}));
}

TEST_F(PanelsThroughTwoAttempts, OnlyThePanelOfTheStateIsShown) {
    const std::map<std::string, std::vector<UIPanelType>> expected = {
        {"", {}},
        {"MainMenuState", {UIPanelType::MAIN_MENU_PANEL}},
        {"GameplayState", {UIPanelType::GAMEPLAY_PANEL}},
        {"ResultState", {UIPanelType::LEVEL_FAILED_PANEL}},
    };
    // A loss first leaves the screen clear for the death's beat, then shows the failed panel.
    constexpr double kBeat = 1.0;
    // Time of the first frame in the current stay in ResultState. Any other state resets it, so
    // the second death gets a beat of its own.
    double resultSince = -1;
    int beatFrames = 0;
    for (const Frame& f : s_frames) {
        // Stops the test before the lookup below could throw, and also shows that no state outside
        // the table, such as LoadGameState, lasts to the end of a frame.
        ASSERT_TRUE(expected.count(f.state)) << f.state << " is current at the end of a frame";
        if (f.state != "ResultState") {
            resultSince = -1;
        } else if (resultSince < 0) {
            resultSince = f.t;
        }
        // (The frame the beat ends on may show the panel already.)
        if (f.state == "ResultState" && f.t < resultSince + kBeat - 1.0 / 60.0 - 1e-6) {
            ++beatFrames;
            EXPECT_TRUE(f.visible.empty()) << "at " << f.t << ", during the death's beat";
            continue;
        }
        // For a loss first seen at 4.0 s, this is reached from about 4.983 s on, and the failed
        // panel has to be up from then.
        EXPECT_EQ(f.visible, expected.at(f.state)) << "at " << f.t << " in " << f.state;
    }
    // With frames of 1/60 s each beat gives 59 counted frames, 118 for both. One beat alone cannot
    // reach 100.
    EXPECT_GE(beatFrames, 2 * 50) << "about a second for each of the two deaths";
}

TEST_F(PanelsThroughTwoAttempts, TheTouchAreaIsHeardFromTheMenuUntilPlayEnds) {
    struct Listeners {
        std::size_t down;
        std::size_t up;
    };
    // The input service on down and up, and the menu's start on down while it is shown.
    const std::map<std::string, Listeners> expected = {
        {"", {0, 0}},
        {"MainMenuState", {2, 1}},
        {"GameplayState", {1, 1}},
        {"ResultState", {0, 0}},
    };
    // A listener left behind by the first attempt would show up in the second: the menu would then
    // count 3 on down instead of 2.
    for (const Frame& f : s_frames) {
        EXPECT_EQ(f.downListeners, expected.at(f.state).down) << "at " << f.t << " " << f.state;
        EXPECT_EQ(f.upListeners, expected.at(f.state).up) << "at " << f.t << " " << f.state;
    }
}

TEST_F(PanelsThroughTwoAttempts, ThePressThatStartsTheLevelIsAlreadySteering) {
    int starts = 0;
    for (std::size_t i = 1; i < s_frames.size(); ++i) {
        const Frame& f = s_frames[i];
        // Compares with the frame before, so only the first frame of play in each attempt is
        // checked, not a press noticed later.
        if (f.state == "GameplayState" && s_frames[i - 1].state == "MainMenuState") {
            ++starts;
            EXPECT_TRUE(f.pressTracked) << "at " << f.t;
        }
    }
    // Without this count the loop could pass without having checked anything.
    EXPECT_EQ(starts, 2);
}

TEST_F(PanelsThroughTwoAttempts, TheRestartButtonIsUsableEachTimeTheFailedPanelShows) {
    int resultFrames = 0;
    for (const Frame& f : s_frames) {
        // The button's state is recorded even while its panel is hidden, so the frames of the beat
        // have to be skipped here.
        const bool failedShown = std::find(f.visible.begin(), f.visible.end(),
                                           UIPanelType::LEVEL_FAILED_PANEL) != f.visible.end();
        if (f.state != "ResultState" || !failedShown)
            continue;
        ++resultFrames;
        EXPECT_TRUE(f.restartUsable) << "at " << f.t;
    }
    EXPECT_GT(resultFrames, 0);
    // First frame at or after the tap. The allowance covers a summed time just under 6.0, and the
    // run goes on to 12 s, so there is a match.
    const Frame& afterRestart = *std::find_if(s_frames.begin(), s_frames.end(),
                                              [](const Frame& f) { return f.t > 6.0 - 1e-9; });
    EXPECT_FALSE(afterRestart.restartUsable) << "the press locked it until the next loss";
}

TEST(LevelRun, RestartingTwiceFromTheFailedPanelLoadsTheLevelOnce) {
    CommandLine c =
        HeadlessRun("ui-restart-twice", "1.0 down 270 700\n", 6.0, "Levels/Test/HoleAhead");
    GameApp app(c);
    while (!app.ShouldStop())
        app.Frame(0.0f);
    ASSERT_EQ(ui_tests::CurrentState(), "ResultState");
    auto* failed = ui_tests::FindPanel<UIFailedLevelPanel>();
    ASSERT_NE(failed, nullptr);
    // Only events written after this point are counted, which leaves out the load at start-up.
    const std::size_t before = app.Events()->Lines().size();
    // Both calls come with no frame in between, so the second has to be refused with the clock
    // standing still.
    failed->G_RestartLevel();
    failed->G_RestartLevel();
    int loads = 0;
    for (std::size_t i = before; i < app.Events()->Lines().size(); ++i) {
        auto e = nlohmann::json::parse(app.Events()->Lines()[i]);
        // Adds 1 for a match and 0 otherwise.
        loads += e["event"] == "state" && e["name"] == "LoadGameState";
    }
    EXPECT_EQ(loads, 1);
    // No frame has run since the calls, so the restart goes through loading and reaches the menu
    // inside the call itself.
    EXPECT_EQ(ui_tests::CurrentState(), "MainMenuState");
}

}  // namespace
