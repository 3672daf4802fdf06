#pragma once
#include "platform/core/Curve.h"
#include "snake/body/IDistanceResolver.h"

namespace game {

class ISnakeModel;

// The resolver of a snake being sucked into a larger one: the tail is the anchor, as in the
// backward resolver, but each link is blended between its bent shape and the track's forward
// axis by the curve at the link's relative place along the body (1 next to the tail, falling
// towards the head): 1 keeps the bend, 0 lays the link straight down the track. The blend is
// not re-normalised, so a blended link is shorter than the spacing and Direction is not unit
// length there.
class SuctionDistanceResolver final : public IDistanceResolver {
public:
    SuctionDistanceResolver(ISnakeModel& model, float nodesDistance,
                            const platform::Curve& forwardCurve)
        : _model(model), _nodesDistance(nodesDistance), _forwardCurve(forwardCurve) {}
    float ResolveDistance() override;
    // The body length of the last resolve.
    float Length() const { return _length; }

private:
    ISnakeModel& _model;
    float _nodesDistance;
    // A copy: the resolver is made once per switch of movement, never per frame.
    platform::Curve _forwardCurve;
    float _length = 0.0f;
};

}  // namespace game
