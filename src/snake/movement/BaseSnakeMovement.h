#pragma once
// The everyday steering of every snake: forward at a constant speed under full throttle,
// sideways by the drag, but never past the road edge or into an obstacle or a snake body;
// along slopes; held at a fixed height over "Ground" and falling where there is none (off the
// edge, or over a "Holes" area, which counts as road for the edge test only).
//
// Input: x = sideways drag (a fraction of the screen width this frame), z = throttle (1 full
// forward, -1 backward); y is ignored. Sideways motion is a displacement per frame taken from
// the drag, forward motion a speed.
//
// Every test is a physics query of the scene whose frame is running (Scene::Current()). The
// only state kept between frames is the fall speed. No allocation per call.
#include "platform/core/Layers.h"
#include "platform/physics/RaycastHit.h"
#include "snake/movement/ISnakeMovement.h"

namespace platform {
class PhysicsWorld;
class Scene;
}  // namespace platform

namespace game {

class BaseSnakeMovement : public ISnakeMovement {
public:
    BaseSnakeMovement() = default;

    // `layerMask`: what the snake stands on and steers over ("Ground" and "Holes" for
    // steering). The obstacle mask is always "Obstacles" and "SnakePart".
    void Initialize(platform::LayerMask layerMask, float bodyRadius, float borderOffset);

    SnakeMovementPriorityType Priority() const override { return SnakeMovementPriorityType::Low; }
    glm::vec3 GetMovementVector(float timeStep, const glm::vec3& input) override;
    void Dispose() override {}

    // Current downward speed; 0 while grounded.
    float FallSpeed() const { return _fallSpeed; }
    platform::LayerMask GroundLayerMask() const { return _groundLayerMask; }
    platform::LayerMask ObstaclesLayerMask() const { return _obstaclesLayerMask; }
    float BodyRadius() const { return _bodyRadius; }

protected:
    // The steps of the steering pipeline, each taking the previous one's result; the push
    // strategies reuse them.
    glm::vec3 GetCurrentMovement(const glm::vec3& input, float maxDistance) const;
    glm::vec3 CheckRoadBounds(glm::vec3 movement);
    glm::vec3 CheckSideMovement(glm::vec3 movement);
    glm::vec3 CheckForwardMovement(glm::vec3 movement, float maxDistance);
    void CheckGround(const glm::vec3& movement, float timeStep, glm::vec3& resultMovement);
    // Raises OnComplete.
    void Complete();
    // Back to the state of a new strategy, for one that is reused: no subscribers, no fall,
    // no position.
    void ResetState();

    platform::PhysicsWorld& Physics();

private:
    platform::RaycastHit _castBuffer[1];
    glm::vec3 _castBoxHalfSize = glm::vec3(1.0f) / 10.0f;
    platform::LayerMask _groundLayerMask;
    platform::LayerMask _obstaclesLayerMask;
    float _bodyRadius = 0.0f;
    float _fallSpeed = 0.0f;
    float _borderOffset = 0.0f;

    platform::Scene* _physicsScene = nullptr;
    platform::PhysicsWorld* _physics = nullptr;
};

}  // namespace game
