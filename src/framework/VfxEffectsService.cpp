#include "framework/VfxEffectsService.h"

#include "framework/GameSceneReferences.h"
#include "framework/ResourcesService.h"
#include "platform/core/Errors.h"
#include "platform/core/Scene.h"

namespace game {

void VfxEffectsService::Init() {
    _effectsConfig = _resources.EffectsConfig();
    platform::Node* gameRoot = GameSceneReferences::GameRoot();
    if (!gameRoot) throw platform::NullReferenceError("VfxEffectsService: the game root is not set");
    // Under the game root, not a level, so pooled effects survive level changes.
    _root = gameRoot->AddChild(EFFECTS_ROOT);
}

}  // namespace game
