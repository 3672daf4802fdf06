/*
 * Fills the component registry it is given with the game's own component types, so that scenes,
 * prefabs and levels can use them. GameApp passes in the registry held by its asset store, right
 * after platform::RegisterEngineComponents has run on the same one and before it creates the scene
 * manager and loads scene 0. Most types are listed here directly; the finish and UI groups are
 * handed on to functions in their own modules, which receive the same registry. Nothing is kept
 * here between calls.
 */
#include "app/GameComponents.h"

#include "economy/ShopController.h"
#include "finish/FinishComponents.h"
#include "framework/AssetRoutineRunner.h"
#include "framework/GameBootstrapper.h"
#include "framework/GameSceneReferences.h"
#include "framework/InputHandler.h"
#include "framework/LoadSceneAsync.h"
#include "framework/PrivacyNotice.h"
#include "level/BlobsPathGenerator.h"
#include "level/CollisionHandler.h"
#include "level/ContactRelay.h"
#include "level/CustomizableBackground.h"
#include "level/CustomizableElement.h"
#include "level/CustomizableRoad.h"
#include "level/CustomizableWater.h"
#include "level/Damager.h"
#include "level/DisableWithScale.h"
#include "level/FallingRotationElement.h"
#include "level/FinishLine.h"
#include "level/Food.h"
#include "level/HatPromoObject.h"
#include "level/InteractionsEnabler.h"
#include "level/LevelController.h"
#include "level/Obstacle.h"
#include "level/ObstacleMoveController.h"
#include "level/ObstacleRotationController.h"
#include "level/ObstaclesController.h"
#include "level/PathElement.h"
#include "level/PlayEffectOnCollision.h"
#include "level/RotationElement.h"
#include "level/TransparencyNearTheCameraController.h"
#include "level/TutorialElement.h"
#include "level/Vfx.h"
#include "monetisation/AdLoadingScreen.h"
#include "monetisation/StoreReviewScreen.h"
#include "monetisation/UIRewardeButtonView.h"
#include "platform/assets/ComponentRegistry.h"
#include "snake/body/AlwaysLookAtCamera.h"
#include "snake/body/ReversedMovements.h"
#include "snake/body/SnakeHead.h"
#include "snake/body/SnakeHeadAnimationEvents.h"
#include "snake/body/SnakeHeadModel.h"
#include "snake/body/SnakeViewPreview.h"
#include "snake/control/EnemySnakeTrigger.h"
#include "snake/control/GateChoice.h"
#include "snake/control/HatsTrigger.h"
#include "snake/control/ScaleTrigger.h"
#include "snake/control/SnakeEnemy.h"
#include "snake/control/SnakeFoodTrigger.h"
#include "snake/control/SnakeObstaclesTrigger.h"
#include "snake/control/SnakePathTrigger.h"
#include "snake/control/SnakePlayer.h"
#include "snake/control/SnakeRotationTrigger.h"
#include "snake/control/SnakeTriggers.h"
#include "snake/control/TriggersSequence.h"
#include "snake/movement/PathSteeringHandler.h"
#include "ui/UIGameComponents.h"

namespace game {

// Each type is passed as a template argument, so a new component needs both its header above and a
// line here. Game data names these types, so check the scenes, prefabs and levels before removing
// a line or renaming a class. The work has to be done before the first scene is loaded.
void RegisterGameComponents(platform::ComponentRegistry& registry) {
    // When the scene with build index 1 becomes active, GameApp asks GameBootstrapper::Instance()
    // for the services that feed the event stream and supply the publisher key; with no instance
    // it skips both.
    registry.Register<GameBootstrapper>();
    registry.Register<AdLoadingScreen>();
    registry.Register<StoreReviewScreen>();
    registry.Register<UIRewardeButtonView>();
    registry.Register<GameSceneReferences>();
    registry.Register<AssetRoutineRunner>();
    registry.Register<LoadSceneAsync>();
    // PrivacyConsentRequest and LoadingIcon have no header of their own name in the list above.
    // Another header there declares them, so an include that looks redundant may still be needed.
    registry.Register<PrivacyConsentRequest>();
    registry.Register<LoadingIcon>();
    registry.Register<PrivacyNotice>();
    registry.Register<InputHandler>();
    registry.Register<Vfx>();
    registry.Register<ShopController>();
    // Level content.
    registry.Register<LevelController>();
    registry.Register<CollisionHandler>();
    registry.Register<ContactRelay>();
    registry.Register<Damager>();
    registry.Register<Obstacle>();
    registry.Register<ObstaclesController>();
    registry.Register<ObstacleMoveController>();
    registry.Register<ObstacleRotationController>();
    registry.Register<InteractionsEnabler>();
    registry.Register<TransparencyNearTheCameraController>();
    registry.Register<Food>();
    registry.Register<CustomizableElement>();
    registry.Register<CustomizableRoad>();
    registry.Register<CustomizableWater>();
    registry.Register<CustomizableBackground>();
    registry.Register<DisableWithScale>();
    registry.Register<PlayEffectOnCollision>();
    registry.Register<TutorialElement>();
    registry.Register<HatPromoObject>();
    registry.Register<PathElement>();
    registry.Register<RotationElement>();
    registry.Register<FallingRotationElement>();
    registry.Register<BlobsPathGenerator>();
    registry.Register<FinishLine>();
    // Adds its types to this same registry; a new finish component belongs in that function, while
    // FinishLine is registered here.
    RegisterFinishComponents(registry);
    // From here the types come from the snake headers, up to the gates.
    registry.Register<SnakeHead>();
    registry.Register<SnakeHeadAnimationEvents>();
    registry.Register<SnakeHeadModel>();
    registry.Register<AlwaysLookAtCamera>();
    registry.Register<SnakeViewPreview>();
    registry.Register<SnakePlayer>();
    registry.Register<SnakeTriggers>();
    registry.Register<SnakeFoodTrigger>();
    registry.Register<SnakeObstaclesTrigger>();
    registry.Register<SnakePathTrigger>();
    registry.Register<SnakeRotationTrigger>();
    registry.Register<HatsTrigger>();
    registry.Register<SnakeEnemy>();
    registry.Register<EnemySnakeTrigger>();
    // Gates.
    registry.Register<ScaleTrigger>();
    registry.Register<TriggersSequence>();
    registry.Register<GateChoice>();
    registry.Register<PathSteeringHandler>();
    // Unlike its neighbours this call takes no registry, so a type that data must find in this one
    // needs a Register line.
    RegisterReversedMovements();
    // Panels, HUD widgets and the snake's level plate.
    RegisterUIGameComponents(registry);
}

}  // namespace game
