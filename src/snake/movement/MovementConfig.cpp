#include "snake/movement/MovementConfig.h"

#include <fmt/format.h>

#include "platform/assets/JsonReader.h"

namespace game {

void MovementConfig::Reflect(platform::FieldVisitor& v) {
    v("_roadWidth", _roadWidth);
    v("_raycastHeightOffset", _raycastHeightOffset);
    v("_borderOffset", _borderOffset);
    v("_groundDistance", _groundDistance);
    v("_gravityAcceleration", _gravityAcceleration);
    v("_forwardSpeed", _forwardSpeed);
    v("_swallowSpeed", _swallowSpeed);
    v("_pushCurve", _pushCurve);
    v("_pushDuration", _pushDuration);
    v("_backwardPushStrength", _backwardPushStrength);
    v("_sidePushStrength", _sidePushStrength);
    v("TorqueSpeed", TorqueSpeed);

    // Pushes divide by their duration, and ground rays that start below the root or a
    // negative hover height would put the snake inside the road: fail at load, not as NaNs or
    // a sunken snake in the first frame.
    if (auto* reader = dynamic_cast<platform::JsonReader*>(&v)) {
        if (!(_pushDuration > 0.0f)) {
            reader->Fail("_pushDuration",
                         fmt::format("must be greater than 0, got {}", _pushDuration));
        }
        if (_raycastHeightOffset < 0.0f) {
            reader->Fail("_raycastHeightOffset",
                         fmt::format("must not be negative, got {}", _raycastHeightOffset));
        }
        if (_groundDistance < 0.0f) {
            reader->Fail("_groundDistance",
                         fmt::format("must not be negative, got {}", _groundDistance));
        }
    }
}

}  // namespace game
