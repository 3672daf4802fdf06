/*
 * Slides a flat bulge along the body's relative positions. UpdateTime only adds up time;
 * GetEffectScale turns that time into the plateau's place, so the position getters and the
 * completion flag change only when a scale is asked for. Equality and hash use construction values
 * alone, so they hold still while the bulge travels.
 */
#include "snake/body/SwallowScaleEffect.h"

#include <cmath>
#include <cstring>

namespace game {

namespace {

// The float's bit pattern, with both zeros hashing alike. Every NaN hashes as the quiet NaN,
// since NaNs compare equal here and equal values must hash alike.
std::uint32_t FloatHash(float f) {
    if (f == 0.0f)
        return 0u;
    if (std::isnan(f))
        return 0x7FC00000u;
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

bool SameValue(float a, float b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

}  // namespace

SwallowScaleEffect::SwallowScaleEffect(float speed, float scale, float snakeLength)
    : _speed(speed),
      _scale(scale),
      _effectLength(snakeLength * 0.5f),
      _startPosition(-_effectLength - SCALE_SMOOTH_PERCENT * _effectLength),
      _maxPosition(_startPosition + _effectLength),
      _position(_startPosition),
      _minPosition(_startPosition - _effectLength) {}

void SwallowScaleEffect::UpdateTime(float timeStep) {
    if (_isActive)
        _workTime += timeStep;
}

float SwallowScaleEffect::GetEffectScale(float r) {
    const float e = _effectLength;
    const float b = _startPosition + _speed * _workTime;
    _position = b;
    _minPosition = b - e;
    _maxPosition = b + e;
    // Tested before the early returns, so a call with any r can complete the effect; a half-width
    // of 0.2 needs a centre past 1.214.
    if (b > e + 1.0f + SCALE_SMOOTH_PERCENT * e)
        _isComplete = true;
    if (r < 0.01f)
        return 1.0f;
    if (r >= _minPosition && r <= _maxPosition)
        return 1.0f + _scale;
    const float rearStart = _minPosition - SCALE_SMOOTH_PERCENT;
    // With a scale of 0.5 and the rear edge at 0.3, the ramp starts at 0.23 and r = 0.265 gives
    // 1.25.
    if (r >= rearStart && r < _minPosition) {
        return 1.0f + _scale * (r - rearStart) / SCALE_SMOOTH_PERCENT;
    }
    const float frontEnd = _maxPosition + SCALE_SMOOTH_PERCENT;
    if (r > _maxPosition && r <= frontEnd) {
        return 1.0f + _scale * (frontEnd - r) / SCALE_SMOOTH_PERCENT;
    }
    return 1.0f;
}

bool SwallowScaleEffect::operator==(const SwallowScaleEffect& other) const {
    return SameValue(_speed, other._speed) && SameValue(_scale, other._scale) &&
           SameValue(_effectLength, other._effectLength) &&
           SameValue(_startPosition, other._startPosition);
}

std::int32_t SwallowScaleEffect::GetHashCode() const {
    // 32-bit wrap-around arithmetic, done unsigned so overflow is defined.
    std::uint32_t h = FloatHash(_speed);
    h = (h * 397u) ^ FloatHash(_scale);
    h = (h * 397u) ^ FloatHash(_effectLength);
    h = (h * 397u) ^ FloatHash(_startPosition);
    return static_cast<std::int32_t>(h);
}

}  // namespace game
