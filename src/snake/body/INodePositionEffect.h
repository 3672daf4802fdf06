#pragma once
#include <glm/glm.hpp>

namespace game {

// Moves body nodes after the chain has been resolved (the wiggle).
class INodePositionEffect {
public:
    virtual ~INodePositionEffect() = default;

    virtual glm::vec3 GetNodePosition(float relativePosition, const glm::vec3& nodePosition,
                                      float positionZ, float previousPositionZ) = 0;
    virtual bool IsActive() const = 0;
    virtual void SetIsActive(bool isActive) = 0;
};

}  // namespace game
