/*
 * Carries out one meal in a single call. Initialize has to come first with a player's controller,
 * or Behave returns at once. Behave cuts the enemy if needed, pays out through the enemy's level
 * trigger, times the player's bulge and the vibration by one suction speed, and last gives the
 * enemy its suction movement and behaviour.
 */
#include "snake/control/EatEnemySnakeBehaviour.h"

#include <memory>

#include "framework/IService.h"
#include "framework/ResourcesService.h"
#include "framework/ServicesHub.h"
#include "framework/VibrationService.h"
#include "platform/core/Node.h"
#include "snake/body/SnakeConfig.h"
#include "snake/body/SnakeLevel.h"
#include "snake/body/SnakeModel.h"
#include "snake/body/SwallowScaleEffect.h"
#include "snake/control/ScaleTrigger.h"
#include "snake/control/SnakeEnemyController.h"
#include "snake/control/SnakePlayerController.h"
#include "snake/control/SuctionSnakeBehaviour.h"
#include "snake/movement/SnakeMovement.h"
#include "snake/movement/SuctionSnakeMovement.h"

namespace game {

// The enemy controller is kept by reference and must outlive this object. Both services must be in
// the container by now, and the bulge scale is read from the config once, here.
EatEnemySnakeBehaviour::EatEnemySnakeBehaviour(SnakeEnemyController& enemySnakeController,
                                               int bittenPartIndex,
                                               std::shared_ptr<SwallowScaleEffect> swallow,
                                               std::shared_ptr<SuctionSnakeMovement> suction)
    : _bittenPartIndex(bittenPartIndex),
      _enemyController(enemySnakeController),
      _effectScaleCoefficient(ServicesHub::Container->Resolve<ResourcesService>()
                                  .GameConfig()
                                  .SnakeConfig()
                                  .DefaultSwallowEffectScale()),
      _vibrationService(ServicesHub::Container->Resolve<VibrationService>()),
      _swallow(std::move(swallow)),
      _suction(std::move(suction)) {}

void EatEnemySnakeBehaviour::Initialize(SnakeControllerBase& controller) {
    _playerController = dynamic_cast<SnakePlayerController*>(&controller);
}

void EatEnemySnakeBehaviour::Behave() {
    if (!_playerController)
        return;
    SnakePlayerController& player = *_playerController;
    SnakeEnemyController& enemy = _enemyController;

    // Taken first: a bite that kills the enemy marks its object for removal, and the trigger
    // still has to pay out.
    ScaleTrigger* trigger = enemy.Snake().GetComponent<ScaleTrigger>();

    // A bite near the head takes the tail off first; the player gains only what is left.
    const float f = enemy.Model().GetAbsoluteNodeLength(_bittenPartIndex);
    if (f < enemy.Config().PartialBitePercent())
        enemy.Slice(_bittenPartIndex);

    // The enemy's own level trigger holds its level; a bite that killed it still gives 1.
    if (trigger) {
        trigger->Init(player.Level());
        trigger->SetMinValue(1);
        trigger->Execute(false, true);
    }

    // Read after the possible slice, as are the lengths below, so the speed, bulge and vibration
    // go by the enemy as the bite left it.
    const float s = enemy.Config().GetSuctionSpeed(enemy.Model().Length());
    // The inverse of the time needed to cover the player's length at speed s: a length of 20 at
    // speed 10 takes 2, which gives an effect speed of 0.5.
    const float effectSpeed = 1.0f / (player.Model().Length() / s);
    // The last argument is the enemy's length as a share of the player's, for example 5 / 20 =
    // 0.25.
    const SwallowScaleEffect swallow(effectSpeed, _effectScaleCoefficient,
                                     enemy.Model().Length() / player.Model().Length());
    // Assigning into the handed-in object overwrites whatever its last meal left there while
    // keeping the same shared instance, so nothing is allocated.
    if (_swallow)
        *_swallow = swallow;
    else
        _swallow = std::make_shared<SwallowScaleEffect>(swallow);
    player.Model().AddNodesScaleEffect(std::move(_swallow));

    // Lasts as long as the enemy's length takes to pass at speed s: a length of 5 at speed 10
    // gives 0.5.
    _vibrationService.ContinuousVibrate(VibrationPlaceType::EatEnemySnake,
                                        enemy.Model().Length() / s);

    if (_suction)
        _suction->Restart(player.Snake());
    else
        _suction = std::make_shared<SuctionSnakeMovement>(player.Snake());
    enemy.Movement().SetMovementModifier(std::move(_suction));
    SuctionSnakeBehaviour suction(ServicesHub::Container->Resolve<ICoroutineRunnerService>());
    enemy.SetBehavior(suction);
}

}  // namespace game
