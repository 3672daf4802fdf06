#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "app/GameApp.h"
#include "framework/GameBootstrapper.h"
#include "framework/GameService.h"
#include "framework/InputHandler.h"
#include "framework/InputService.h"
#include "framework/PlayerService.h"
#include "framework/ServicesHub.h"
#include "framework/states/GameStateMachine.h"
#include "framework/states/GameStates.h"
#include "platform/core/Node.h"
#include "platform/input/Input.h"
#include "snake/body/SnakeLevel.h"
#include "snake/control/SnakePlayer.h"
#include "snake/control/SnakePlayerController.h"
#include "testing/TestDirs.h"

using namespace game;

namespace {

struct RunRecord {
    int firstLevel = -1;
    int maxLevel = -1;
    int loseCount = 0;
    std::vector<std::string> states;
};

// Plays the level with the finger held from the first second, until the run's time is up.
RunRecord PlayHoldingFinger(const std::string& level, double seconds) {
    std::string dir = testing_support::FreshDir("player-run");
    std::filesystem::create_directories(dir);
    std::string script = dir + "/input.txt";
    std::ofstream(script) << "1.0 down 270 700\n";

    CommandLine c;
    c.headless = true;
    c.dataDir = dir;
    c.seconds = seconds;
    c.events = true;
    c.assetsDir = COILRUN_ASSET_DIR;
    c.playLevel = level;
    c.inputFile = script;

    RunRecord r;
    // Stands in for the gameplay panel's touch area, which is not built yet (declared before the
    // app, which releases it on shutdown): the scripted finger reaches the input service through
    // it.
    InputHandler touchArea;
    GameApp app(c);
    GameService* game = nullptr;
    PlayerService* players = nullptr;
    platform::EventToken loseToken = 0;
    bool gameplayEntered = false;
    bool touchDown = false;
    while (!app.ShouldStop()) {
        app.Frame(0.0f);
        GameBootstrapper* boot = GameBootstrapper::Instance();
        if (!boot || !ServicesHub::Container)
            continue;
        if (!game) {
            game = &ServicesHub::Container->Resolve<GameService>();
            players = &ServicesHub::Container->Resolve<PlayerService>();
            loseToken = game->OnPlayerLose.Subscribe([&r] { ++r.loseCount; });
        }
        if (!gameplayEntered &&
            dynamic_cast<MainMenuState*>(boot->GameStateMachine().CurrentState())) {
            // The menu's start touch has no panel yet; start the run directly.
            boot->GameStateMachine().EnterState<GameplayState>();
            gameplayEntered = true;
            auto& input = ServicesHub::Container->Resolve<InputService>();
            input.SetInputHandler(&touchArea);
            input.EnableInput(true);
        }
        if (gameplayEntered && !touchDown && platform::Input::TouchCount() > 0) {
            platform::PointerEventData data;
            data.position = platform::Input::GetTouch(0).position;
            data.pressPosition = data.position;
            touchArea.OnPointerDown(data);
            touchDown = true;
        }
        platform::Node* player = players->Player();
        SnakePlayer* snake = player ? player->GetComponent<SnakePlayer>() : nullptr;
        if (snake && snake->SnakeController()) {
            int level = snake->SnakeController()->Level().CurrentSnakeLevel();
            if (r.firstLevel < 0)
                r.firstLevel = level;
            r.maxLevel = std::max(r.maxLevel, level);
        }
    }
    if (game)
        game->OnPlayerLose.Unsubscribe(&loseToken);
    for (const auto& line : app.Events()->Lines()) {
        auto j = nlohmann::json::parse(line);
        if (j["event"] == "state")
            r.states.push_back(j["name"]);
    }
    return r;
}

TEST(PlayerRun, SnakeEatsFoodThenFallsIntoTheHoleAndTheRunIsLost) {
    RunRecord r = PlayHoldingFinger("Levels/Test/HoleAhead", 20.0);
    ASSERT_GE(r.firstLevel, 1) << "the player snake was spawned and initialised";
    EXPECT_GT(r.maxLevel, r.firstLevel) << "food on the road raised the level";
    EXPECT_EQ(r.loseCount, 1) << "falling into the hole loses the run exactly once";
    ASSERT_FALSE(r.states.empty());
    EXPECT_EQ(r.states.back(), "ResultState");
}

}  // namespace
