#pragma once
// The game booted through the composition root on a test level and left at the main menu:
// the player's snake is spawned and initialised but not running, so a test can drive its
// contact rules and sensors by hand and step frames itself.
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "framework/GameBootstrapper.h"
#include "framework/PlayerService.h"
#include "framework/ServicesHub.h"
#include "framework/states/GameStateMachine.h"
#include "framework/states/GameStates.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "snake/control/SnakePlayer.h"
#include "snake/control/SnakePlayerController.h"
#include "testing/HeadlessRun.h"

namespace testing_support {

class MenuSnake {
public:
    // `beforeBoot` runs once the player's store is open and before the snake is spawned.
    template <class F>
    explicit MenuSnake(const std::string& level, F beforeBoot) {
        game::CommandLine c = HeadlessRun("menu-snake", "", 600.0, level);
        app = std::make_unique<game::GameApp>(c);
        beforeBoot();
        for (int frame = 0; frame < 600 && !AtMenu(); ++frame)
            app->Frame(0.0f);
    }
    explicit MenuSnake(const std::string& level = "Levels/Test/HoleAhead")
        : MenuSnake(level, [] {}) {}

    bool AtMenu() const {
        game::GameBootstrapper* boot = game::GameBootstrapper::Instance();
        return boot && dynamic_cast<game::MainMenuState*>(boot->GameStateMachine().CurrentState());
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            app->Frame(0.0f);
    }
    platform::Node* Root() const {
        return game::ServicesHub::Container->Resolve<game::PlayerService>().Player();
    }
    game::SnakePlayer* Player() const {
        platform::Node* root = Root();
        return root ? root->GetComponent<game::SnakePlayer>() : nullptr;
    }
    game::SnakePlayerController* Controller() const {
        game::SnakePlayer* player = Player();
        return player ? player->SnakeController() : nullptr;
    }
    platform::Scene& Scene() const { return *app->ActiveScene(); }

    std::unique_ptr<game::GameApp> app;
};

}  // namespace testing_support
