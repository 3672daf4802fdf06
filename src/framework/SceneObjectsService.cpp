#include "framework/SceneObjectsService.h"

#include "framework/GameSceneReferences.h"
#include "framework/ResourcesService.h"
#include "platform/core/Errors.h"
#include "platform/core/Scene.h"

namespace game {

platform::Node* SceneObjectsService::LoadLevel(const platform::Node& levelTemplate) {
    platform::Node* root = GameSceneReferences::GameRoot();
    if (!root || !root->GetScene())
        throw platform::NullReferenceError("the game root is not set");
    return root->GetScene()->Instantiate(levelTemplate, root);
}

platform::Node* SceneObjectsService::SpawnPlayer(platform::Node& root) {
    if (!root.GetScene())
        throw platform::InvalidOperationError("the player root is not in a scene");
    return root.GetScene()->Instantiate(_resources.LoadPlayerPrefab(), &root);
}

}  // namespace game
