#pragma once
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

}  // namespace game
