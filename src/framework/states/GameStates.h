/*
 * Declares the states that GameStateMachine creates and owns. They hold plain references, so the
 * machine and the services must outlive them. Enter does the work and may switch the machine
 * onwards before it returns; only GameplayState has anything to undo in Exit.
 */
#pragma once
// The five states of the top-level machine. They do little themselves: they call the game
// service, the level sequence, the rate-us prompt and the publisher facade, and raise the
// class-level events on which the panels show.
#include "framework/IService.h"
#include "framework/states/IState.h"
#include "platform/core/Event.h"

namespace game {

class GameStateMachine;
class GameService;
class LevelsMangerService;
class RateUsService;

class BootState : public IState {
public:
    explicit BootState(GameStateMachine& machine) : _machine(machine) {}
    void Enter() override;
    void Exit() override {}

private:
    GameStateMachine& _machine;
};

// Entered at boot and again for each new round; it clears running coroutines before it loads the
// game, then goes straight to the main menu.
class LoadGameState : public IState {
public:
    LoadGameState(GameStateMachine& machine, GameService& gameService,
                  ICoroutineRunnerService& runner)
        : _machine(machine), _gameService(gameService), _runner(runner) {}
    void Enter() override;
    void Exit() override {}

private:
    GameStateMachine& _machine;
    GameService& _gameService;
    ICoroutineRunnerService& _runner;
};

class MainMenuState : public IState {
public:
    explicit MainMenuState(GameStateMachine& machine) : _machine(machine) {}
    void Enter() override;
    void Exit() override {}
    // Static, so a listener can subscribe without having the state object, and its subscription is
    // not tied to one machine's life.
    static platform::Event<> OnEnterState;

private:
    [[maybe_unused]] GameStateMachine& _machine;
};

// Enter and Exit must come in pairs: Enter overwrites both tokens, so entering twice without an
// Exit would lose the earlier subscriptions.
class GameplayState : public IState {
public:
    GameplayState(GameStateMachine& machine, LevelsMangerService& levels, GameService& gameService,
                  RateUsService& rateUs)
        : _machine(machine), _levels(levels), _gameService(gameService), _rateUs(rateUs) {}
    void Enter() override;
    void Exit() override;
    static platform::Event<> OnStateEnter;

private:
    void OnPlayerWin_Handler();
    void OnPlayerLose_Handler();

    GameStateMachine& _machine;
    LevelsMangerService& _levels;
    GameService& _gameService;
    RateUsService& _rateUs;
    platform::EventToken _winToken = 0;
    platform::EventToken _loseToken = 0;
};

// Takes the outcome as an argument, so it is entered with EnterState<ResultState>(won); the form
// without an argument does not compile for it. It keeps no machine reference and cannot move on by
// itself.
class ResultState : public IParametricState<bool> {
public:
    void Enter(bool isWon) override;
    void Exit() override {}
    static platform::Event<> OnPlayerWin;
    static platform::Event<> OnPlayerLost;
};

}  // namespace game
