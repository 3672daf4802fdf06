/*
 * Drives the game's state machine through gameplay, loss, win and restart, and checks what each
 * step does to the other services. An outcome starts at the LevelController, passes through
 * GameService and takes the machine to ResultState. The events of ResultState and the analytics
 * records go into one log, so their order relative to each other is part of what is compared. The
 * handlers also note the state of the game at the moment they run, which shows what had already
 * happened by then.
 */
#include <gtest/gtest.h>

#include "analytics/AnalyticsSink.h"
#include "app/GameApp.h"
#include "economy/TinyPlayerData.h"
#include "framework/GameBootstrapper.h"
#include "framework/GameService.h"
#include "framework/InputService.h"
#include "framework/LevelsMangerService.h"
#include "framework/ServicesHub.h"
#include "framework/states/GameStateMachine.h"
#include "framework/states/GameStates.h"
#include "level/LevelController.h"
#include "testing/TestDirs.h"

using namespace game;

namespace {

// Boots the real game headless to the main menu and records what the machine does.
class StateMachineTest : public ::testing::Test {
protected:
    void SetUp() override {
        CommandLine c;
        c.headless = true;
        c.dataDir = testing_support::FreshDir("states");
        c.events = true;
        c.assetsDir = COILRUN_ASSET_DIR;
        app = std::make_unique<GameApp>(c);
        for (int i = 0; i < 180; ++i) {
            app->Frame(0.0f);
            // The bootstrapper is tested first because Machine() dereferences it, and it does not
            // exist during the first frames.
            if (GameBootstrapper::Instance() && Machine().IsIn<MainMenuState>())
                break;
        }
        ASSERT_NE(GameBootstrapper::Instance(), nullptr);
        ASSERT_TRUE(Machine().IsIn<MainMenuState>());
        // Subscribed after the boot, so the log holds what the test causes and nothing from
        // start-up. The events are static and outlive the app, which is why their addresses can be
        // kept for TearDown.
        tokens.push_back({&ResultState::OnPlayerLost, ResultState::OnPlayerLost.Subscribe([this] {
                              log.push_back(std::string("OnPlayerLost playing=") +
                                            (Game().IsPlaying() ? "1" : "0"));
                          })});
        // Reads the store from inside the handler: a value of 1 proves that the next index was
        // saved before the event was raised, while -1 would mean that nothing was stored.
        tokens.push_back({&ResultState::OnPlayerWin, ResultState::OnPlayerWin.Subscribe([this] {
                              log.push_back(
                                  "OnPlayerWin saved=" +
                                  std::to_string(TinyPlayerData::GetInt("CurrenLevelIndex", -1)));
                          })});
        analyticsToken = AnalyticsSink::OnRecorded().Subscribe(
            [this](const std::string&, const std::string& name, const AnalyticsParams& p) {
                log.push_back(name + " " + p.dump());
            });
    }
    // The handlers go before the app does, because one of them resolves GameService through the
    // running bootstrapper.
    void TearDown() override {
        for (auto& [event, token] : tokens)
            event->Unsubscribe(token);
        AnalyticsSink::OnRecorded().Unsubscribe(&analyticsToken);
        app.reset();
    }
    GameStateMachine& Machine() { return GameBootstrapper::Instance()->GameStateMachine(); }
    ServicesHub& Services() { return GameBootstrapper::Instance()->Services(); }
    GameService& Game() { return Services().Resolve<GameService>(); }
    // The outcomes come from the level instance: its death volume and its finish.
    LevelController& Level() {
        // Looked up on each call, since a level load replaces the instance and a kept reference
        // would point at the old one. It needs a level to be loaded.
        return *Services().Resolve<LevelsMangerService>().CurrentLevelController();
    }

    std::unique_ptr<GameApp> app;
    std::vector<std::string> log;
    std::vector<std::pair<platform::Event<>*, platform::EventToken>> tokens;
    platform::EventToken analyticsToken = 0;
};

TEST_F(StateMachineTest, LossLeavesGameplayBeforeTheResultAndReportsAfterIt) {
    Machine().EnterState<GameplayState>();
    EXPECT_TRUE(Services().Resolve<InputService>().IsActive());
    // The reported number is the index plus one: the first level has index 0 and is reported as 1.
    ASSERT_EQ(log, (std::vector<std::string>{R"(game_start_level {"level_number":1})"}));
    log.clear();
    Level().OnPlayerDied.Invoke();
    Level().OnPlayerDied.Invoke();  // a second report after play stopped reaches nobody
    EXPECT_TRUE(Machine().IsIn<ResultState>());
    // The flag is 0 inside the handler, so play had already stopped when the loss was announced;
    // the analytics record follows it.
    EXPECT_EQ(log, (std::vector<std::string>{"OnPlayerLost playing=0",
                                             R"(game_fail_level {"level_number":1})"}));
    EXPECT_FALSE(Services().Resolve<InputService>().IsActive());
    EXPECT_EQ(Services().Resolve<LevelsMangerService>().CurrentLevelIndex(), 0)
        << "a lost level is replayed";
}

TEST_F(StateMachineTest, WinReportsTheLevelJustWonAndSavesTheNextIndexFirst) {
    Machine().EnterState<GameplayState>();
    log.clear();
    Level().TriggerLevelFinished();
    EXPECT_TRUE(Machine().IsIn<ResultState>());
    // The level just won has index 0 and is reported as 1. Reporting after the index had moved
    // would give 2, so the record has to come before that step, and the event after it.
    EXPECT_EQ(log, (std::vector<std::string>{R"(game_complete_level {"level_number":1})",
                                             "OnPlayerWin saved=1"}));
    EXPECT_EQ(Services().Resolve<LevelsMangerService>().CurrentLevelIndex(), 1);
    // A fresh store starts this counter at 5, and the win takes one off.
    EXPECT_EQ(TinyPlayerData::LevelLeftToNextStyle(), 4);
}

TEST_F(StateMachineTest, RestartAfterALossReloadsTheSameLevel) {
    Machine().EnterState<GameplayState>();
    Level().OnPlayerDied.Invoke();
    std::vector<std::string> entered;
    auto t = GameStateMachine::OnStateEntered().Subscribe(
        [&](const std::string& s) { entered.push_back(s); });
    Machine().EnterState<LoadGameState>();
    GameStateMachine::OnStateEntered().Unsubscribe(t);
    // One EnterState call passes through both states: LoadGameState loads the level and moves on
    // to the menu without waiting for a frame.
    EXPECT_EQ(entered, (std::vector<std::string>{"LoadGameState", "MainMenuState"}));
    EXPECT_EQ(Services().Resolve<LevelsMangerService>().CurrentLevelIndex(), 0);
    EXPECT_NE(Services().Resolve<LevelsMangerService>().CurrentLevel(), nullptr);
}

TEST_F(StateMachineTest, GameplaySubscriptionsAreDroppedOnExit) {
    Machine().EnterState<GameplayState>();
    EXPECT_EQ(Game().OnPlayerLose.SubscriberCount(), 1u);
    Level().OnPlayerDied.Invoke();
    EXPECT_EQ(Game().OnPlayerLose.SubscriberCount(), 0u);
    // The win handler has to go as well, although a loss ended the level. One left behind would
    // join the one added on the next entry and handle a later win twice.
    EXPECT_EQ(Game().OnPlayerWin.SubscriberCount(), 0u);
}

}  // namespace
