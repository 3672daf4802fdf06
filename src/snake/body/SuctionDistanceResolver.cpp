#include "snake/body/SuctionDistanceResolver.h"

#include "platform/core/MathHelper.h"
#include "snake/body/ISnakeModel.h"
#include "snake/body/ReversedBody.h"

namespace game {

namespace {

constexpr glm::vec3 kForward{0.0f, 0.0f, 1.0f};

}  // namespace

float SuctionDistanceResolver::ResolveDistance() {
    SnakeNodeList& nodes = _model.Nodes();
    const platform::Curve& curve = _forwardCurve;
    // The curve, read along the body from the tail (1) toward the head, blends each link
    // between its bend and straight down the track; the blend is not re-normalised.
    _length = ResolveFromTail(nodes, _nodesDistance,
                              [&curve](const glm::vec3& bent, float c, float length) {
                                  // A body whose links have all shrunk to nothing has no length to
                                  // place a link on; it keeps its bend rather than dividing by
                                  // zero.
                                  const float along = length > 0.0f ? c / length : 1.0f;
                                  const float t = platform::Clamp01(curve.Evaluate(along));
                                  return kForward + (bent - kForward) * t;
                              });
    return _length;
}

}  // namespace game
