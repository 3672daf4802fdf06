#pragma once
// Prepares a level attempt, starts and stops play, and turns the snake's and the level's
// outcomes into OnPlayerWin / OnPlayerLose for the gameplay state.
#include "framework/IService.h"
#include "platform/core/Event.h"

namespace game {

class InputService;
class LevelsMangerService;
class PlayerService;
class EnemiesService;

class GameService : public IService {
public:
    GameService(InputService& input, LevelsMangerService& levels, PlayerService& player,
                EnemiesService& enemies)
        : _input(input), _levels(levels), _player(player), _enemies(enemies) {}
    void Init() override {}

    void LoadGame();
    void StartGame();
    void StopGame();
    void ResetLevel();

    // Raised by the level (won) and by the snake or the level (died); whichever comes first
    // ends play, and StopGame drops the other subscriptions before a second report.
    void ReportPlayerWon();
    void ReportPlayerDied();
    bool IsPlaying() const { return _playing; }

    platform::Event<> OnPlayerWin;
    platform::Event<> OnPlayerLose;
    platform::Event<> OnGameStarted;

private:
    InputService& _input;
    LevelsMangerService& _levels;
    PlayerService& _player;
    EnemiesService& _enemies;
    bool _playing = false;
};

}  // namespace game
