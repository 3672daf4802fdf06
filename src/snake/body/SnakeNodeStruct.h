#pragma once
#include <glm/glm.hpp>

namespace game {

class SnakeNode;

// A flat value copy of a node: what the mesh job reads, so the job never sees the live nodes
// that the model keeps changing on the main thread.
struct SnakeNodeStruct {
    glm::vec3 Position{0.0f};
    glm::vec3 Direction{0.0f};
    float NodeLength = 0.0f;
    float NodeScale = 0.0f;
    float EffectNodeScale = 0.0f;

    void SetData(const SnakeNode& node);
};

}  // namespace game
