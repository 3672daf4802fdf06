#pragma once
// Creates scene objects from templates: level instances under the game root, the player's
// snake under a level's player root, screens under the UI root.
#include "framework/IService.h"
#include "framework/ResourcesService.h"
#include "platform/core/Node.h"

namespace game {

class SceneObjectsService : public IService {
public:
    explicit SceneObjectsService(ResourcesService& resources) : _resources(resources) {}
    void Init() override {}
    platform::Node* LoadLevel(const platform::Node& levelTemplate);
    platform::Node* SpawnPlayer(platform::Node& root);

    // A new instance, under the UI root, of the first screen template that carries a T; its T.
    // Fails with an argument error when the screens table holds none.
    template <class T>
    T* LoadScreen() {
        const platform::Node& screenTemplate =
            _resources.ScreensConfig().GetScreenByType<T>(&SceneObjectsService::ScreenTemplate);
        return InstantiateScreen(screenTemplate)->template GetComponent<T>();
    }
    // The parameter is for the screen's own Init; creating it does not use it.
    template <class T, class P>
    T* LoadScreen(const P&) {
        return LoadScreen<T>();
    }

private:
    static const platform::Node& ScreenTemplate(const AssetReference& screen);
    platform::Node* InstantiateScreen(const platform::Node& screenTemplate);

    ResourcesService& _resources;
};

}  // namespace game
