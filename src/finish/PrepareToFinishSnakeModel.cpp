/*
 * Moves the snake's head straight to a target point, with the body resolved behind it after each
 * step. Initialize must come before Simulate, because it creates the distance resolver and records
 * the starting distance that progress is measured against.
 */
#include "finish/PrepareToFinishSnakeModel.h"

#include <algorithm>

#include "finish/FinishConfig.h"
#include "platform/core/MathHelper.h"
#include "snake/body/ForwardDistanceResolver.h"
#include "snake/body/SnakeConfig.h"
#include "snake/movement/MovementConfig.h"

namespace game {

PrepareToFinishSnakeModel::PrepareToFinishSnakeModel(ModelArguments arguments)
    : _arguments(std::move(arguments)) {}

void PrepareToFinishSnakeModel::Initialize() {
    _distanceResolver.emplace(*this, _arguments.SnakeConfig->NodesDistance());
    SnakeNodeList& nodes = Nodes();
    _initDistanceToTarget =
        nodes.empty() ? 0.0f : glm::length(_arguments.TargetPoint - nodes.front()->Position);
}

void PrepareToFinishSnakeModel::Simulate(float deltaTime) {
    SnakeNodeList& nodes = Nodes();
    if (_isCompleted || nodes.empty())
        return;
    SnakeNode& head = *nodes.front();
    const float r = glm::length(_arguments.TargetPoint - head.Position);
    if (platform::Approximately(r, 0.0f)) {
        // Set before the callback, so a nested Simulate cannot call it twice. Completion comes on
        // the call after the landing step, when the remaining distance is found to be zero.
        _isCompleted = true;
        if (_arguments.CompleteCallback)
            _arguments.CompleteCallback();
        return;
    }
    // Starting 10 away with 4 left gives 0.6. The curve must stay above zero before arrival: at
    // zero speed the distance, and so the progress, would stop changing.
    const float progress = _initDistanceToTarget > 0.0f ? 1.0f - r / _initDistanceToTarget : 1.0f;
    const float speed = _arguments.MovementConfig->ForwardSpeed() *
                        _arguments.FinishConfig->GetForwardSpeedMultiplier(progress);
    const float step = std::min(r, speed * deltaTime);
    const glm::vec3 u = platform::Normalize(_arguments.TargetPoint - head.Position);
    head.Direction = u;
    // The last step lands on the target itself, not a rounding error short of it.
    head.Position = step >= r ? _arguments.TargetPoint : head.Position + u * step;
    _distanceResolver->ResolveDistance();
}

}  // namespace game
