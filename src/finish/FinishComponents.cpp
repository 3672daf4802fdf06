/*
 * Hands the registry one component class after another, from the level's finish controller and the
 * route to the cameras, effects and customizable pieces. FinishSnakeModel and FinishConfig are not
 * among them, since neither is a component: one is built from its arguments, the other is a plain
 * struct of settings. A new finish component needs its own line here.
 */
#include "finish/FinishComponents.h"

#include "finish/CustomizableFinishCylinder.h"
#include "finish/CustomizableFinishPlatform.h"
#include "finish/FinishCamerasController.h"
#include "finish/FinishChestController.h"
#include "finish/FinishCompleteFXController.h"
#include "finish/FinishPath.h"
#include "finish/LevelFinishController.h"
#include "finish/LinePathElement.h"
#include "finish/MoneyParticles.h"
#include "finish/ScrewPathElement.h"
#include "finish/ScrewRampMesh.h"
#include "platform/assets/ComponentRegistry.h"

namespace game {

void RegisterFinishComponents(platform::ComponentRegistry& registry) {
    registry.Register<LevelFinishController>();
    registry.Register<FinishPath>();
    registry.Register<LinePathElement>();
    registry.Register<ScrewPathElement>();
    registry.Register<ScrewRampMesh>();
    registry.Register<FinishCamerasController>();
    registry.Register<FinishChestController>();
    registry.Register<FinishCompleteFXController>();
    registry.Register<MoneyParticles>();
    registry.Register<CustomizableFinishCylinder>();
    registry.Register<CustomizableFinishPlatform>();
}

}  // namespace game
