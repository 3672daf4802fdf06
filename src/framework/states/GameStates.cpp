/*
 * Carries the game from boot to result. Entering BootState runs through LoadGameState to
 * MainMenuState in one nested call, since each Enter switches the machine before it returns.
 * GameplayState then listens to the game service and moves to ResultState on a win or a loss.
 */
#include "framework/states/GameStates.h"

#include "analytics/Tamsoria.h"
#include "framework/GameService.h"
#include "framework/LevelsMangerService.h"
#include "framework/states/GameStateMachine.h"
#include "monetisation/RateUsService.h"

namespace game {

using TamsoriaSDK::Tamsoria;

platform::Event<> MainMenuState::OnEnterState;
platform::Event<> GameplayState::OnStateEnter;
platform::Event<> ResultState::OnPlayerWin;
platform::Event<> ResultState::OnPlayerLost;

void BootState::Enter() {
    _machine.EnterState<LoadGameState>();
}

void LoadGameState::Enter() {
    // Asset loads run on the other runner and go on.
    _runner.StopAllCoroutines();
    _gameService.LoadGame();
    _machine.EnterState<MainMenuState>();
}

void MainMenuState::Enter() {
    if (OnEnterState.HasSubscribers())
        OnEnterState.Invoke();
}

void GameplayState::Enter() {
    // Subscribed before StartGame, so an outcome raised while the game starts is not missed.
    _winToken = _gameService.OnPlayerWin.Subscribe([this] { OnPlayerWin_Handler(); });
    _loseToken = _gameService.OnPlayerLose.Subscribe([this] { OnPlayerLose_Handler(); });
    _gameService.StartGame();
    // The index counts from 0 and the reported level from 1: index 0 is level 1.
    Tamsoria::NotifyLevelStart(_levels.CurrentLevelIndex() + 1);
    if (OnStateEnter.HasSubscribers())
        OnStateEnter.Invoke();
    if (_rateUs.IsNeedToShow())
        _rateUs.InitializeReview();
    // Kept last because a loss raised here enters ResultState at once; by now the level start has
    // been reported and OnStateEnter raised.
    _gameService.CheckPlayerAliveAtStart();
}

void GameplayState::Exit() {
    _gameService.StopGame();
    _gameService.OnPlayerWin.Unsubscribe(&_winToken);
    _gameService.OnPlayerLose.Unsubscribe(&_loseToken);
}

void GameplayState::OnPlayerLose_Handler() {
    // The switch runs this state's Exit first, which stops the game and drops both subscriptions.
    _machine.EnterState<ResultState>(false);
    Tamsoria::NotifyLevelCompleted(_levels.CurrentLevelIndex() + 1, false);
}

void GameplayState::OnPlayerWin_Handler() {
    _rateUs.ShowRateUs([this] {
        // Reported before the index moves on: a win at index 4 reports level 5, and only then does
        // the index become 5. Until this callback runs, GameplayState stays current.
        Tamsoria::NotifyLevelCompleted(_levels.CurrentLevelIndex() + 1, true);
        _levels.IncreaseLevelIndex();
        _machine.EnterState<ResultState>(true);
    });
}

void ResultState::Enter(bool isWon) {
    if (isWon) {
        if (OnPlayerWin.HasSubscribers())
            OnPlayerWin.Invoke();
    } else {
        if (OnPlayerLost.HasSubscribers())
            OnPlayerLost.Invoke();
    }
}

}  // namespace game
