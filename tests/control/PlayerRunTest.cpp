/*
 * Plays whole levels without a window, from boot through the main menu and play to the result
 * screen, and checks how a run is lost. One test holds the finger down until the run's time is up
 * and compares two views of the same run: the live game objects, polled after each frame, and the
 * event lines, parsed once the run is over. The other steps the frames itself so that it can kill
 * the snake while the menu still shows. Both find the services through the bootstrapper and the
 * container, which must exist before anything is resolved.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/GameApp.h"
#include "framework/GameBootstrapper.h"
#include "framework/GameService.h"
#include "framework/PlayerService.h"
#include "framework/ServicesHub.h"
#include "framework/states/GameStateMachine.h"
#include "framework/states/GameStates.h"
#include "platform/core/Node.h"
#include "snake/body/SnakeLevel.h"
#include "snake/control/SnakePlayer.h"
#include "snake/control/SnakePlayerController.h"
#include "testing/HeadlessRun.h"

using namespace game;

namespace {

// Gathers both views of one run. The first three fields come from the live snake and the lose
// event, the rest from the event lines. A level of -1 means that no initialised snake was ever
// seen, which the test's check for at least 1 turns into a failure.
struct RunRecord {
    int firstLevel = -1;
    int maxLevel = -1;
    int loseCount = 0;
    int foodEaten = 0;
    int deathLines = 0;
    std::vector<int> levelLines;
    std::vector<std::string> states;
};

// Plays the level with the finger held from the first second, until the run's time is up: the
// press lands on the main menu's touch area, which starts the level and steers.
RunRecord PlayHoldingFinger(const std::string& level, double seconds) {
    game::CommandLine c =
        testing_support::HeadlessRun("player-run", "1.0 down 270 700\n", seconds, level);

    // Declared before the app, so it is still alive when the app is destroyed; the lose handler
    // below holds a reference to it.
    RunRecord r;
    GameApp app(c);
    GameService* game = nullptr;
    PlayerService* players = nullptr;
    platform::EventToken loseToken = 0;
    while (!app.ShouldStop()) {
        app.Frame(0.0f);
        // The first frames may pass before the bootstrapper or the container exists, so polling is
        // skipped until both do.
        GameBootstrapper* boot = GameBootstrapper::Instance();
        if (!boot || !ServicesHub::Container)
            continue;
        // Done on one frame only. Subscribing again on later frames would add a handler each time,
        // and a single loss would then be counted many times.
        if (!game) {
            game = &ServicesHub::Container->Resolve<GameService>();
            players = &ServicesHub::Container->Resolve<PlayerService>();
            loseToken = game->OnPlayerLose.Subscribe([&r] { ++r.loseCount; });
        }
        // Looked up anew every frame, because the player can be missing and a dying snake removes
        // its SnakePlayer component. A pointer kept from an earlier frame could dangle.
        platform::Node* player = players->Player();
        SnakePlayer* snake = player ? player->GetComponent<SnakePlayer>() : nullptr;
        if (snake && snake->SnakeController()) {
            int level = snake->SnakeController()->Level().CurrentSnakeLevel();
            // Taken on the first frame with a live controller, as the base against which growth is
            // measured.
            if (r.firstLevel < 0)
                r.firstLevel = level;
            r.maxLevel = std::max(r.maxLevel, level);
        }
    }
    if (game)
        game->OnPlayerLose.Unsubscribe(&loseToken);
    // Each line is a JSON object of its own, with its kind under "event". They are read in order,
    // so front() and back() of the collected lists are the first and last entries of the run.
    for (const auto& line : app.Events()->Lines()) {
        auto j = nlohmann::json::parse(line);
        if (j["event"] == "state")
            r.states.push_back(j["name"]);
        if (j["event"] == "food_eaten")
            ++r.foodEaten;
        if (j["event"] == "player_died")
            ++r.deathLines;
        if (j["event"] == "snake_level")
            r.levelLines.push_back(j["level"]);
    }
    return r;
}

TEST(PlayerRun, SnakeEatsFoodThenFallsIntoTheHoleAndTheRunIsLost) {
    RunRecord r = PlayHoldingFinger("Levels/Test/HoleAhead", 20.0);
    ASSERT_GE(r.firstLevel, 1) << "the player snake was spawned and initialised";
    EXPECT_GT(r.maxLevel, r.firstLevel) << "food on the road raised the level";
    EXPECT_EQ(r.loseCount, 1) << "falling into the hole loses the run exactly once";
    // The same run as the command line reports it.
    EXPECT_GT(r.foodEaten, 0);
    // With fewer than two lines front() and back() would be the same entry, or there would be none
    // to read.
    ASSERT_GE(r.levelLines.size(), 2u);
    EXPECT_GT(r.levelLines.back(), r.levelLines.front());
    EXPECT_EQ(r.deathLines, 1);
    ASSERT_FALSE(r.states.empty());
    EXPECT_NE(std::find(r.states.begin(), r.states.end(), "GameplayState"), r.states.end());
    EXPECT_EQ(r.states.back(), "ResultState");
}

// A snake killed while the main menu shows (a gate at the spawn, a short saved size): the
// touch that starts play then loses the attempt at once, and nothing reaches the snake's
// root component, which removed itself when the snake died.
TEST(PlayerRun, ASnakeThatDiedOnTheMenuLosesTheAttemptItsFirstTouchStarts) {
    // The press comes at 1.5 s, which leaves time to reach the menu and kill the snake before the
    // touch. The finger lifts again 0.1 s later.
    game::CommandLine c = testing_support::HeadlessRun(
        "player-run-menu-death", "1.5 down 270 700\n1.6 up\n", 6.0, "Levels/Test/OpenRoad");
    GameApp app(c);
    auto in = [](auto* state) { return state != nullptr; };
    // Gives null until the bootstrapper exists. The dynamic_casts around it pass that null on, and
    // `in` then answers false.
    auto current = [] {
        GameBootstrapper* boot = GameBootstrapper::Instance();
        return boot ? boot->GameStateMachine().CurrentState() : nullptr;
    };
    for (int frame = 0; frame < 600 && !in(dynamic_cast<MainMenuState*>(current())); ++frame)
        app.Frame(0.0f);
    ASSERT_TRUE(in(dynamic_cast<MainMenuState*>(current())));
    PlayerService& players = ServicesHub::Container->Resolve<PlayerService>();
    SnakePlayer* snake = players.Player()->GetComponent<SnakePlayer>();
    ASSERT_NE(snake, nullptr);
    int losses = 0;
    GameService& game = ServicesHub::Container->Resolve<GameService>();
    platform::EventToken lose = game.OnPlayerLose.Subscribe([&losses] { ++losses; });

    // Level 0 means death. The frame after it is needed because the component goes away during
    // that frame; from then on `snake` must not be used, so the checks ask the player node again.
    snake->SnakeController()->Level().ChangeSnakeLevel(0);
    app.Frame(0.0f);
    EXPECT_EQ(players.Player()->GetComponent<SnakePlayer>(), nullptr) << "the snake died";
    EXPECT_EQ(players.PlayerSnake(), nullptr);
    EXPECT_TRUE(in(dynamic_cast<MainMenuState*>(current()))) << "no one plays yet";

    // Ends at the result screen or when the 6 s of the run are used up, so a touch that starts
    // nothing fails the next check instead of hanging.
    while (!app.ShouldStop() && !in(dynamic_cast<ResultState*>(current())))
        app.Frame(0.0f);
    EXPECT_TRUE(in(dynamic_cast<ResultState*>(current()))) << "the touch started a lost attempt";
    EXPECT_EQ(losses, 1);
    game.OnPlayerLose.Unsubscribe(&lose);
}

}  // namespace
