#pragma once
#include "snake/body/IDistanceResolver.h"

namespace game {

class ISnakeModel;

// The base resolver: a follow-the-leader chain from the head. Each node keeps its direction
// from its predecessor and slides along that line to restore its link length; one pass per
// frame, head to tail, so every node sees its predecessor's new position.
class ForwardDistanceResolver final : public IDistanceResolver {
public:
    ForwardDistanceResolver(ISnakeModel& model, float nodesDistance)
        : _model(model), _nodesDistance(nodesDistance) {}
    float ResolveDistance() override;

private:
    ISnakeModel& _model;
    float _nodesDistance;
};

}  // namespace game
