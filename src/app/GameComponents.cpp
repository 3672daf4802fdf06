#include "app/GameComponents.h"

#include "framework/AssetRoutineRunner.h"
#include "framework/GameBootstrapper.h"
#include "framework/GameSceneReferences.h"
#include "framework/InputHandler.h"
#include "framework/LoadSceneAsync.h"
#include "framework/PrivacyNotice.h"
#include "level/Vfx.h"
#include "platform/assets/ComponentRegistry.h"

namespace game {

void RegisterGameComponents(platform::ComponentRegistry& registry) {
    registry.Register<GameBootstrapper>();
    registry.Register<GameSceneReferences>();
    registry.Register<AssetRoutineRunner>();
    registry.Register<LoadSceneAsync>();
    registry.Register<PrivacyConsentRequest>();
    registry.Register<LoadingIcon>();
    registry.Register<PrivacyNotice>();
    registry.Register<InputHandler>();
    registry.Register<Vfx>();
}

}  // namespace game
