#pragma once
#include <glm/glm.hpp>

#include "snake/body/SnakeNode.h"

namespace game {

// Moves body nodes after the chain has been resolved (the wiggle). The result depends only on
// the arguments and on IsActive: a body at rest is left out of Simulate on that basis
// (BodyRest).
class INodePositionEffect {
public:
    virtual ~INodePositionEffect() = default;

    virtual glm::vec3 GetNodePosition(float relativePosition, const glm::vec3& nodePosition,
                                      float positionZ, float previousPositionZ) = 0;
    // One pass over the body, head excluded: each node's position becomes GetNodePosition of
    // its relative position (NodeLength / length, 0 for a body of no length), and its
    // PreviousPositionZ the z it had. An effect may do the same in one loop of its own.
    virtual void ApplyToNodes(SnakeNodeList& nodes, float length) {
        for (std::size_t i = 1; i < nodes.size(); ++i) {
            SnakeNode& node = *nodes[i];
            const float z = node.Position.z;
            node.Position = GetNodePosition(length > 0.0f ? node.NodeLength / length : 0.0f,
                                            node.Position, z, node.PreviousPositionZ);
            node.PreviousPositionZ = z;
        }
    }
    virtual bool IsActive() const = 0;
    virtual void SetIsActive(bool isActive) = 0;
};

}  // namespace game
