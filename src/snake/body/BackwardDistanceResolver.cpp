#include "snake/body/BackwardDistanceResolver.h"

#include "platform/core/MathHelper.h"
#include "snake/body/ISnakeModel.h"
#include "snake/body/ReversedBodyLength.h"

namespace game {

float BackwardDistanceResolver::ResolveDistance() {
    SnakeNodeList& nodes = _model.Nodes();
    _length = ReversedBodyLength(nodes, _nodesDistance);
    if (nodes.size() < 2)
        return 0.0f;
    float c = _length;
    for (std::size_t i = nodes.size() - 1; i-- > 0;) {
        const SnakeNode& next = *nodes[i + 1];
        SnakeNode& node = *nodes[i];
        const glm::vec3 d = platform::Normalize(node.Position - next.Position);
        node.Position = next.Position + d * _nodesDistance * node.DistanceScale;
        node.Direction = d;
        node.NodeLength = c;
        c -= node.DistanceScale * _nodesDistance;
    }
    return _length;
}

}  // namespace game
