#include "framework/GameService.h"

#include "framework/InputService.h"
#include "framework/LevelsMangerService.h"
#include "framework/PlayerService.h"
#include "snake/control/EnemiesService.h"

namespace game {

void GameService::LoadGame() {
    _levels.LoadCurrentLevel();
    _player.SpawnPlayer();
    _input.SetActive(true);
}

void GameService::StartGame() {
    if (OnGameStarted.HasSubscribers())
        OnGameStarted.Invoke();
    _enemies.SetEnemiesActive(true);
    _playing = true;
}

void GameService::StopGame() {
    _input.EnableInput(false);
    _enemies.SetEnemiesActive(false);
    _playing = false;
}

void GameService::ResetLevel() {
    _levels.LoadCurrentLevel();
}

void GameService::ReportPlayerWon() {
    if (_playing && OnPlayerWin.HasSubscribers())
        OnPlayerWin.Invoke();
}

void GameService::ReportPlayerDied() {
    if (_playing && OnPlayerLose.HasSubscribers())
        OnPlayerLose.Invoke();
}

}  // namespace game
