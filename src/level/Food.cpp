/*
 * Maps the snake's level to a bulge speed in world units and converts that to body lengths for the
 * scale effect.
 */
#include "level/Food.h"

#include "platform/core/MathHelper.h"
#include "snake/body/NodesScaleEffect.h"

namespace game {

std::shared_ptr<NodesScaleEffect> Food::GetScaleEffect(float snakeLength, int snakeLevel) const {
    return std::make_shared<NodesScaleEffect>(ScaleEffect(snakeLength, snakeLevel));
}

NodesScaleEffect Food::ScaleEffect(float snakeLength, int snakeLevel) const {
    const float speed = platform::MathHelper::Remap(
        static_cast<float>(_minLevel), static_cast<float>(_maxLevel), _effectSpeedMin,
        _effectSpeedMax, static_cast<float>(snakeLevel));
    // At _minLevel with the default speed 8, a body 4 units long gives 1 / (4 / 8) = 2 body
    // lengths per second.
    return NodesScaleEffect(1.0f / (snakeLength / speed), _maxEffectScale, _effectDistance);
}

}  // namespace game
