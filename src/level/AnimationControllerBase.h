#pragma once
// An obstacle animation that its group (ObstaclesController) starts, at once or when the
// player arrives. It runs from StartAnimation until the level is unloaded or StopAnimation.
#include "platform/core/Component.h"

namespace game {

class AnimationControllerBase : public platform::Component {
public:
    virtual void StartAnimation() = 0;
    virtual void StopAnimation() = 0;

protected:
    AnimationControllerBase() = default;
    AnimationControllerBase(const AnimationControllerBase& other) : platform::Component(other) {}
};

}  // namespace game
