/*
 * Turns accumulated time into the centre of a travelling bulge and samples its height at a
 * relative body position. UpdateTime only adds time; the positions and completion change in
 * GetEffectScale.
 */
#include "snake/body/NodesScaleEffect.h"

#include <cmath>

namespace game {

NodesScaleEffect::NodesScaleEffect(float speed, float maxScale, float effectDistance)
    : _speed(speed),
      _maxScale(maxScale),
      _effectDistance(effectDistance),
      _startPosition(-effectDistance * 0.5f),
      _maxPosition(_startPosition + effectDistance / 2.0f),
      _position(_startPosition),
      _minPosition(_startPosition - effectDistance / 2.0f) {}

void NodesScaleEffect::UpdateTime(float timeStep) {
    if (_isActive)
        _workTime += timeStep;
}

float NodesScaleEffect::GetEffectScale(float r) {
    if (r < 0.01f || _isComplete)
        return 1.0f;
    float a = _startPosition + _speed * _workTime;
    _position = a;
    _minPosition = a - _effectDistance / 2.0f;
    _maxPosition = a + _effectDistance / 2.0f;
    float centre = a;
    // The sample that completes the effect still gets its bulge; later ones return 1.
    if (a >= 1.0f) {
        _position = 1.0f;
        _isComplete = true;
        centre = 1.0f;
    }
    if (r >= _minPosition && r <= _maxPosition) {
        // With _maxScale 0.5 and _effectDistance 0.2, a point 0.05 from the centre gets 0.5 × (1 −
        // 0.5) + 1 = 1.25.
        return _maxScale * (1.0f - 2.0f * std::abs(r - centre) / _effectDistance) + 1.0f;
    }
    return 1.0f;
}

}  // namespace game
