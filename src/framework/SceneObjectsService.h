#pragma once
// Creates scene objects from templates: level instances under the game root, the player's
// snake under a level's player root, screens under the UI root.
#include "framework/IService.h"

namespace platform {
class Node;
}

namespace game {

class ResourcesService;

class SceneObjectsService : public IService {
public:
    explicit SceneObjectsService(ResourcesService& resources) : _resources(resources) {}
    void Init() override {}
    platform::Node* LoadLevel(const platform::Node& levelTemplate);
    platform::Node* SpawnPlayer(platform::Node& root);

private:
    ResourcesService& _resources;
};

}  // namespace game
