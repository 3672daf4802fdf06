#pragma once
// Spawns the player's snake for each level attempt, under the level's player root, and
// republishes its size-level changes and its arrival to services that outlive it (camera,
// enemies, tutorial). The snake lives inside the level instance: when the level is removed
// the service lets go of it.
#include <string>

#include "framework/IService.h"
#include "platform/core/Event.h"

namespace platform {
class Node;
}

namespace game {

class SceneObjectsService;
class LevelsMangerService;
class ISnakePlayer;

class PlayerService : public IService {
public:
    PlayerService(SceneObjectsService& objects, LevelsMangerService& levels)
        : _objects(objects), _levels(levels) {}
    void Init() override;
    void Dispose() override;

    // Creates the snake from the player template under the current level's player root, then
    // initialises it. Until the template exists in the game's data there is nothing to spawn
    // and the level plays without a snake (Player stays null).
    void SpawnPlayer();

    platform::Event<int> OnPlayerLevelChanged;
    // The new snake's root node.
    platform::Event<platform::Node*> OnPlayerSpawned;

    // The current snake's root node and its player component; null before the first spawn
    // and once its level is removed. The component removes itself once the snake has died,
    // so PlayerSnake() is null from the death on while the body stays (Player() keeps it).
    platform::Node* Player() const { return _player; }
    ISnakePlayer* PlayerSnake() const { return _playerSnake; }
    // The current snake died (whether or not play had started).
    bool IsPlayerDead() const { return _playerDead; }

private:
    void Release();
    void OnPlayerDied_Handler();

    SceneObjectsService& _objects;
    LevelsMangerService& _levels;
    platform::Node* _player = nullptr;
    ISnakePlayer* _playerSnake = nullptr;
    bool _missingTemplateReported = false;
    bool _playerDead = false;
    platform::EventToken _levelChangedToken = 0;
    platform::EventToken _diedToken = 0;
    platform::EventToken _levelRemovedToken = 0;
};

}  // namespace game
