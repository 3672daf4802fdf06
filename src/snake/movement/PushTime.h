#pragma once
#include "platform/core/MathHelper.h"

namespace game {

// A push's normalised time, clamped to 0 … 1. A push authored with no duration is over at
// once and reads the end of its curve.
inline float PushTime(float movementTime, float duration) {
    return duration > 0.0f ? platform::Clamp01(movementTime / duration) : 1.0f;
}

}  // namespace game
