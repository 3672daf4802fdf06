/*
 * Computes the snake's step for a frame as a chain: the input becomes a flat displacement, the
 * road and side tests may cancel its sideways part, the forward test bends it along a slope, and
 * the ground test sets the height or makes the snake fall. Each stage probes from Position, so
 * that must be current before a call, and Config and Initialize must be set. Only CheckGround
 * changes the fall speed during steering, and it also reads it to choose how far to probe.
 */
#include "snake/movement/BaseSnakeMovement.h"

#include "platform/core/MathHelper.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace game {

namespace {

constexpr glm::vec3 kDown{0.0f, -1.0f, 0.0f};
// Far enough to find the road below a snake that is steering high over it.
constexpr float ROAD_RAY_LENGTH = 100.0f;

// Dividing by the squared length means the normal need not be a unit vector: (0, 0, 1) against (0,
// 1, -1) gives (0, 0.5, 0.5). A normal near zero would divide by almost nothing, so the vector is
// returned unchanged.
glm::vec3 ProjectOnPlane(const glm::vec3& v, const glm::vec3& normal) {
    float sqrLength = glm::dot(normal, normal);
    if (sqrLength < platform::FloatEpsilon)
        return v;
    return v - normal * (glm::dot(v, normal) / sqrLength);
}

}  // namespace

void BaseSnakeMovement::Initialize(platform::LayerMask layerMask, float bodyRadius,
                                   float borderOffset) {
    _groundLayerMask = layerMask;
    _bodyRadius = bodyRadius;
    _borderOffset = borderOffset;
    _obstaclesLayerMask = platform::LayerMask::GetMask({"Obstacles", "SnakePart"});
}

// The config, masks and sizes survive, so whoever reuses the strategy sets them again through
// SetConfig and Initialize.
void BaseSnakeMovement::ResetState() {
    OnComplete.Clear();
    Position = glm::vec3(0.0f);
    _fallSpeed = 0.0f;
}

platform::PhysicsWorld& BaseSnakeMovement::Physics() {
    platform::Scene* scene = platform::Scene::Current();
    if (!scene)
        throw platform::NullReferenceError("There is no scene to steer in");
    // The physics module is looked up only when the current scene has changed, because a strategy
    // can be used again in a later scene, where the cached world would be the wrong one.
    if (scene != _physicsScene) {
        _physicsScene = scene;
        _physics = &scene->Module<platform::PhysicsWorld>();
    }
    return *_physics;
}

// The sideways tests come before the slope test, which rescales the whole step and so must not see
// a sideways part that is about to be cancelled. The ground test is last because it probes below
// the final destination.
glm::vec3 BaseSnakeMovement::GetMovementVector(float timeStep, const glm::vec3& input) {
    const float maxDistance = Config().ForwardSpeed() * timeStep;
    glm::vec3 movement = GetCurrentMovement(input, maxDistance);
    movement = CheckRoadBounds(movement);
    movement = CheckSideMovement(movement);
    movement = CheckForwardMovement(movement, maxDistance);
    glm::vec3 result;
    CheckGround(movement, timeStep, result);
    return result;
}

// The sideways part is not multiplied by time, as the drag is already a per-frame amount: a drag
// of 0.1 on a road 10 wide with TorqueSpeed 2 gives 2 units. Full throttle at speed 8 over 0.02 s
// gives 0.16.
glm::vec3 BaseSnakeMovement::GetCurrentMovement(const glm::vec3& input, float maxDistance) const {
    const MovementConfig& config = Config();
    return {input.x * config.RoadWidth() * config.TorqueSpeed, 0.0f, input.z * maxDistance};
}

glm::vec3 BaseSnakeMovement::CheckRoadBounds(glm::vec3 movement) {
    // The far flank of the body after the move, plus the border margin, must be over road.
    const float side = platform::Sign(movement.x) * (_bodyRadius + _borderOffset);
    // At x = 3 with a step of 0.2, radius 0.5 and offset 0.1, the ray goes down at x = 3.8. A miss
    // cancels only the sideways part, so the snake keeps moving along the edge.
    const glm::vec3 origin = Position + glm::vec3(movement.x + side, movement.y, movement.z) +
                             glm::vec3(0.0f, Config().RaycastHeightOffset(), 0.0f);
    if (!Physics().Raycast(origin, kDown, ROAD_RAY_LENGTH, _groundLayerMask,
                           platform::QueryTriggerInteraction::Collide))
        movement.x = 0.0f;
    return movement;
}

// The ray starts at the body's centre, already advanced by the forward step, and spans the
// sideways step plus the radius: 0.2 to the left with radius 0.5 probes 0.7 to the left.
glm::vec3 BaseSnakeMovement::CheckSideMovement(glm::vec3 movement) {
    const glm::vec3 direction = movement.x > 0.0f ? glm::vec3(1, 0, 0) : glm::vec3(-1, 0, 0);
    const glm::vec3 origin = Position + glm::vec3(0.0f, 0.0f, movement.z);
    const float length = glm::abs(movement.x + direction.x * _bodyRadius);
    if (Physics().Raycast(origin, direction, length, _obstaclesLayerMask,
                          platform::QueryTriggerInteraction::Collide))
        movement.x = 0.0f;
    return movement;
}

glm::vec3 BaseSnakeMovement::CheckForwardMovement(glm::vec3 movement, float maxDistance) {
    const glm::vec3 direction = platform::Normalize(movement);
    platform::RaycastHit hit;
    // The slope ray sees trigger volumes, as every query does unless told otherwise.
    if (Physics().Raycast(Position, direction, glm::length(movement) * 1.1f, hit,
                          _groundLayerMask)) {
        // The whole step, sideways part included, becomes a full-speed step along the surface.
        movement = platform::Normalize(ProjectOnPlane(direction, hit.normal)) * maxDistance;
    }
    return movement;
}

void BaseSnakeMovement::CheckGround(const glm::vec3& movement, float timeStep,
                                    glm::vec3& resultMovement) {
    const MovementConfig& config = Config();
    const float heightOffset = config.RaycastHeightOffset();
    const float groundDistance = config.GroundDistance();
    const glm::vec3 center = Position + movement + glm::vec3(0.0f, heightOffset, 0.0f);
    // A grounded snake probes one extra ground distance, so it follows dips; a falling one probes
    // only as far as it would drop this frame. With offset 1 and ground distance 0.5 that is 2
    // when grounded, and 1.7 when falling at 10 over 0.02 s.
    const float length = heightOffset + groundDistance +
                         (_fallSpeed == 0.0f ? groundDistance : _fallSpeed * timeStep);
    platform::RaycastHit& hit = _castBuffer[0];
    const bool found =
        Physics().BoxCast(center, _castBoxHalfSize, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), kDown, hit,
                          length, _groundLayerMask, platform::QueryTriggerInteraction::Collide);
    // The mask may hold other layers, so a hit alone is not enough: one on another layer counts as
    // no ground.
    if (found && hit.collider &&
        hit.collider->Layer() == static_cast<int>(platform::LayerType::Ground)) {
        // Bend the step towards the hover height without changing its length.
        const float correction = heightOffset + groundDistance - hit.distance;
        // With offset 1, ground distance 0.5 and a hit at 1.1, the correction is 0.4. A forward
        // step of 0.3 over level ground then becomes 0.24 up and 0.18 forward, still 0.3 long, so
        // the height is regained over several frames and a snake standing still is not lifted.
        const glm::vec3 corrected = movement + hit.normal * correction;
        resultMovement = platform::Normalize(corrected) * glm::length(movement);
        _fallSpeed = 0.0f;
        return;
    }
    // No ground below, or a hole: fall with growing speed.
    _fallSpeed += config.Gravity() * timeStep;
    // The speed has already grown this frame: from rest, with gravity 20 and 0.02 s, it is 0.4 and
    // the drop is 0.008. The rest of the step is kept.
    resultMovement = movement;
    resultMovement.y -= _fallSpeed * timeStep;
}

void BaseSnakeMovement::Complete() {
    if (OnComplete.HasSubscribers())
        OnComplete.Invoke();
}

}  // namespace game
