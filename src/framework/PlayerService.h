#pragma once
// Spawns the player's snake for each level attempt and republishes its size changes to
// services that outlive it. The snake itself arrives with the snake subsystem.
#include "framework/IService.h"
#include "platform/core/Event.h"

namespace platform {
class Node;
}

namespace game {

class SceneObjectsService;
class LevelsMangerService;

class PlayerService : public IService {
public:
    PlayerService(SceneObjectsService& objects, LevelsMangerService& levels)
        : _objects(objects), _levels(levels) {}
    void Init() override {}
    // Creates the snake under the level's player root (once the level and snake exist).
    void SpawnPlayer();

    platform::Event<int> OnPlayerLevelChanged;
    // The new snake's root node.
    platform::Event<platform::Node*> OnPlayerSpawned;
    platform::Node* Player() const { return _player; }

private:
    [[maybe_unused]] SceneObjectsService& _objects;
    [[maybe_unused]] LevelsMangerService& _levels;
    platform::Node* _player = nullptr;
};

}  // namespace game
