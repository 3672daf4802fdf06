/*
 * Instantiates templates as children of a root, using the scene that root belongs to. Levels and
 * screens take their root from GameSceneReferences at the time of the call, so it must be set by
 * then; the snake's root comes from the caller. A missing root or scene throws before anything is
 * created.
 */
#include "framework/SceneObjectsService.h"

#include "framework/GameHost.h"
#include "framework/GameSceneReferences.h"
#include "platform/assets/Assets.h"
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

// Static so that LoadScreen can hand it to the screen table's search as a plain function.
const platform::Node& SceneObjectsService::ScreenTemplate(const AssetReference& screen) {
    return GameHost::Assets().LoadPrefab(screen.path);
}

platform::Node* SceneObjectsService::InstantiateScreen(const platform::Node& screenTemplate) {
    platform::Node* root = GameSceneReferences::UiRoot();
    if (!root || !root->GetScene())
        throw platform::NullReferenceError("the UI root is not set");
    return root->GetScene()->Instantiate(screenTemplate, root);
}

}  // namespace game
