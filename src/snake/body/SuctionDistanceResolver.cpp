#include "snake/body/SuctionDistanceResolver.h"

#include "platform/core/MathHelper.h"
#include "snake/body/ISnakeModel.h"
#include "snake/body/ReversedBodyLength.h"

namespace game {

namespace {

constexpr glm::vec3 kForward{0.0f, 0.0f, 1.0f};

}  // namespace

float SuctionDistanceResolver::ResolveDistance() {
    SnakeNodeList& nodes = _model.Nodes();
    _length = ReversedBodyLength(nodes, _nodesDistance);
    if (nodes.size() < 2)
        return 0.0f;
    float c = _length;
    for (std::size_t i = nodes.size() - 1; i-- > 0;) {
        const SnakeNode& next = *nodes[i + 1];
        SnakeNode& node = *nodes[i];
        const glm::vec3 bent = platform::Normalize(node.Position - next.Position);
        // A body whose links have all shrunk to nothing has no length to place a link on; it
        // keeps its bend rather than dividing by zero.
        const float along = _length > 0.0f ? c / _length : 1.0f;
        const float t = platform::Clamp01(_forwardCurve.Evaluate(along));
        const glm::vec3 d = kForward + (bent - kForward) * t;
        node.Direction = d;
        node.Position = next.Position + d * _nodesDistance * node.DistanceScale;
        node.NodeLength = c;
        c -= node.DistanceScale * _nodesDistance;
    }
    return _length;
}

}  // namespace game
