#pragma once
#include "platform/core/MathHelper.h"
#include "snake/body/SnakeNode.h"

namespace game {

// The body length the tail-anchored resolvers count from: every link but the head's own
// scale, which has no predecessor, times the spacing. The same total as the forward resolver.
inline float ReversedBodyLength(const SnakeNodeList& nodes, float nodesDistance) {
    float length = 0.0f;
    for (std::size_t i = 1; i < nodes.size(); ++i)
        length += nodes[i]->DistanceScale * nodesDistance;
    return length;
}

// The loop both tail-anchored resolvers share: from the node before the tail toward the head,
// each node is put at its spacing from its successor along the direction `linkDirection(bent,
// c)` gives for the line from the successor (`bent`, unit length) at `c`, the body length
// still ahead of the node. Returns the body length (0 with fewer than two nodes).
template <class LinkDirection>
float ResolveFromTail(SnakeNodeList& nodes, float nodesDistance, LinkDirection linkDirection) {
    const float length = ReversedBodyLength(nodes, nodesDistance);
    if (nodes.size() < 2)
        return 0.0f;
    float c = length;
    for (std::size_t i = nodes.size() - 1; i-- > 0;) {
        const SnakeNode& next = *nodes[i + 1];
        SnakeNode& node = *nodes[i];
        const glm::vec3 d =
            linkDirection(platform::Normalize(node.Position - next.Position), c, length);
        node.Position = next.Position + d * nodesDistance * node.DistanceScale;
        node.Direction = d;
        node.NodeLength = c;
        c -= node.DistanceScale * nodesDistance;
    }
    return length;
}

}  // namespace game
