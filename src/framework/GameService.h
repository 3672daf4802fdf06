#pragma once
// Prepares a level attempt, starts and stops play, and turns the snake's and the level's
// outcomes into OnPlayerWin / OnPlayerLose for the gameplay state. While play runs it watches
// the player's death, the level's death volume and the level's win; whichever reports first
// ends play, and StopGame drops the other subscriptions before a second report can arrive.
#include "framework/IService.h"
#include "platform/core/Event.h"

namespace game {

class InputService;
class LevelsMangerService;
class PlayerService;
class EnemiesService;
class ISnakePlayer;
class LevelController;

class GameService : public IService {
public:
    GameService(InputService& input, LevelsMangerService& levels, PlayerService& player,
                EnemiesService& enemies)
        : _input(input), _levels(levels), _player(player), _enemies(enemies) {}
    void Init() override;
    void Dispose() override;

    void LoadGame();
    void StartGame();
    // A snake that died before play began (a gate at the spawn, on the menu) loses the attempt
    // it starts: raises OnPlayerLose then. Called once the gameplay state has fully entered,
    // so the loss follows the level start as a death in play does.
    void CheckPlayerAliveAtStart();
    void StopGame();
    // Reloads the current level instance only (developer tools).
    void ResetLevel();

    // Between StartGame and StopGame.
    bool IsPlaying() const { return _playing; }

    platform::Event<> OnPlayerWin;
    platform::Event<> OnPlayerLose;
    platform::Event<> OnGameStarted;

private:
    void OnPlayerWin_Handler();
    void OnPlayerLose_Handler();
    void DropOutcomeSubscriptions();

    InputService& _input;
    LevelsMangerService& _levels;
    PlayerService& _player;
    EnemiesService& _enemies;
    bool _playing = false;
    // The sources of the outcome subscriptions, while they are held.
    ISnakePlayer* _watchedPlayer = nullptr;
    LevelController* _watchedLevel = nullptr;
    platform::EventToken _playerDiedToken = 0;
    platform::EventToken _levelDiedToken = 0;
    platform::EventToken _levelWonToken = 0;
    platform::EventToken _levelRemovedToken = 0;
};

}  // namespace game
