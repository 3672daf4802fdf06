#include "snake/control/EatEnemySnakeHandler.h"

#include <algorithm>

#include "framework/Effects.h"
#include "framework/VfxEffectsService.h"
#include "level/Vfx.h"
#include "platform/core/Node.h"
#include "snake/body/SnakeHead.h"
#include "snake/body/SnakeModel.h"
#include "snake/control/EatEnemySnakeBehaviour.h"
#include "snake/control/SnakeControllerBase.h"
#include "snake/control/SnakeEnemy.h"
#include "snake/control/SnakeEnemyController.h"

namespace game {

EatEnemySnakeHandler::EatEnemySnakeHandler(SnakeControllerBase& player, SnakeHead& head,
                                           VfxEffectsService& vfxService)
    : _player(player), _head(head), _vfxService(vfxService) {}

bool EatEnemySnakeHandler::WasSwallowed(const SnakeEnemy& snakeEnemy) const {
    return std::find(_swallowedSnakes.begin(), _swallowedSnakes.end(), snakeEnemy.InstanceId()) !=
           _swallowedSnakes.end();
}

bool EatEnemySnakeHandler::SetSnakeBehaviour(SnakeEnemy& snakeEnemy, int bittenPartIndex,
                                             const std::function<void()>& onEatSnake) {
    SnakeEnemyController* enemy = snakeEnemy.Controller();
    if (!enemy || WasSwallowed(snakeEnemy) || snakeEnemy.IsTooBig())
        return false;
    _swallowedSnakes.push_back(snakeEnemy.InstanceId());
    EatEnemySnakeBehaviour eat(*enemy, bittenPartIndex);
    eat.Initialize(_player);
    eat.Behave();
    PlayEffects();
    if (onEatSnake)
        onEatSnake();
    return true;
}

void EatEnemySnakeHandler::PlayEffects() {
    if (platform::Node* forward = _head.ForwardEffectRoot())
        _vfxService.SpawnEffectToPosition(Effects::EAT_GREEN_SNAKE, forward->Position()).Play();
    if (platform::Node* upward = _head.UpwardEffectRoot()) {
        IVfx& effect = _vfxService.SpawnEffectToPosition(
            Effects::GOOD_SELECTION, upward->Position() + glm::vec3(0.0f, 0.0f, -1.0f), true);
        if (Vfx* vfx = dynamic_cast<Vfx*>(&effect))
            vfx->SetSize(_player.Model().NodeScaleMultiplier() * 0.75f, true);
        effect.Play();
    }
}

}  // namespace game
