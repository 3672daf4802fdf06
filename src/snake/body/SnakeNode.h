#pragma once
// One link of a snake's body. Nodes are shared by reference between the model, the physics
// parts, the view and the finish models, so the list holds shared pointers.
#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace game {

class SnakeNode {
public:
    explicit SnakeNode(const glm::vec3& position) : Position(position) {}

    glm::vec3 Position;
    // z at the previous position-effect pass; the wiggle only acts on nodes that moved.
    float PreviousPositionZ = 0.0f;
    // Head: direction of travel. Body: from the node towards its predecessor.
    glm::vec3 Direction{0.0f, 0.0f, 1.0f};
    // Distance along the body from the head, world units.
    float NodeLength = 0.0f;
    // Factor on the link to the predecessor; 1 is full spacing.
    float DistanceScale = 1.0f;
    float NodeScale = 1.0f;
    float EffectNodeScale = 1.0f;
};

// Index 0 is the head, the last element the tail.
using SnakeNodeList = std::vector<std::shared_ptr<SnakeNode>>;

}  // namespace game
