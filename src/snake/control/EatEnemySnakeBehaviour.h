#pragma once
// The player's snake eats an enemy: a bite near the enemy's head cuts its tail off first, the
// player gains the level the enemy has left (at least 1) as nodes that a long swallow bulge
// brings down the body, the phone buzzes while the enemy is drawn in, and the enemy is handed
// the suction movement and behaviour that pull it into the player's mouth and shorten it until
// it is gone. Only the player's controller eats; for any other the behaviour does nothing.
//
// The eater may hand in a swallow bulge and a suction it keeps for meals (no one else may
// hold them): the behaviour restarts those instead of making new ones.
#include <memory>

#include "snake/control/ISnakeBehaviour.h"

namespace game {

class SnakeEnemyController;
class SnakePlayerController;
class SuctionSnakeMovement;
class SwallowScaleEffect;
class VibrationService;

class EatEnemySnakeBehaviour final : public ISnakeBehaviour {
public:
    EatEnemySnakeBehaviour(SnakeEnemyController& enemySnakeController, int bittenPartIndex,
                           std::shared_ptr<SwallowScaleEffect> swallow = nullptr,
                           std::shared_ptr<SuctionSnakeMovement> suction = nullptr);

    void Initialize(SnakeControllerBase& controller) override;
    void Behave() override;

private:
    int _bittenPartIndex;
    SnakePlayerController* _playerController = nullptr;
    SnakeEnemyController& _enemyController;
    float _effectScaleCoefficient;
    VibrationService& _vibrationService;
    std::shared_ptr<SwallowScaleEffect> _swallow;
    std::shared_ptr<SuctionSnakeMovement> _suction;
};

}  // namespace game
