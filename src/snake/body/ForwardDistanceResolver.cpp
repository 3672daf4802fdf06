/*
 * Restores the link lengths from the head, which stays where it is, and returns the summed length,
 * 0 for fewer than two nodes.
 */
#include "snake/body/ForwardDistanceResolver.h"

#include "platform/core/MathHelper.h"
#include "snake/body/ISnakeModel.h"

namespace game {

float ForwardDistanceResolver::ResolveDistance() {
    SnakeNodeList& nodes = _model.Nodes();
    float sum = 0.0f;
    for (std::size_t i = 1; i < nodes.size(); ++i) {
        const SnakeNode& previous = *nodes[i - 1];
        SnakeNode& node = *nodes[i];
        glm::vec3 d = platform::Normalize(node.Position - previous.Position);
        float link = _nodesDistance * node.DistanceScale;
        node.Position = previous.Position + d * link;
        // d points away from the predecessor, so its negation faces the head.
        node.Direction = -d;
        sum += node.DistanceScale * _nodesDistance;
        // With spacing 0.5 and scales of 1, nodes 1 and 2 get 0.5 and 1.0.
        node.NodeLength = sum;
    }
    return sum;
}

}  // namespace game
