#pragma once
#include "snake/body/IDistanceResolver.h"

namespace game {

class ISnakeModel;

// The resolver of a snake pushed backwards: the tail is the anchor. Each node keeps its
// direction from its successor and slides along that line to restore its link, one pass from
// the tail to the head.
//
// NodeLength is counted the other way round from the forward resolver: node i gets the length
// of the links from the head up to and including its own link to its successor ((i + 1) ×
// spacing at full spacing), and the tail keeps the value it had.
class BackwardDistanceResolver final : public IDistanceResolver {
public:
    BackwardDistanceResolver(ISnakeModel& model, float nodesDistance)
        : _model(model), _nodesDistance(nodesDistance) {}
    float ResolveDistance() override;
    // The body length of the last resolve.
    float Length() const { return _length; }

private:
    ISnakeModel& _model;
    float _nodesDistance;
    float _length = 0.0f;
};

}  // namespace game
