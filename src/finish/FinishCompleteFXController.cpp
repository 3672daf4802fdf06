/*
 * Hangs a particle effect on a given point and replays it. The turn from +Z to the point's forward
 * axis goes to the side systems, and the node is switched on before the main systems are stopped
 * and played.
 */
#include "finish/FinishCompleteFXController.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Node.h"
#include "platform/particles/ParticleSystem.h"

namespace game {

namespace {

glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to) {
    const glm::vec3 a = glm::normalize(from);
    const glm::vec3 b = glm::normalize(to);
    const float d = glm::dot(a, b);
    // Opposite vectors have a zero cross product and so no axis; Y works because the caller passes
    // +Z.
    if (d < -0.9999f)
        return glm::angleAxis(glm::pi<float>(), glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::vec3 axis = glm::cross(a, b);
    // Normalising halves the angle: at 90 degrees, d = 0 gives w = 0.707.
    return glm::normalize(glm::quat(1.0f + d, axis.x, axis.y, axis.z));
}

void Restart(platform::ParticleSystem* system) {
    if (!system)
        return;
    system->Stop(true, true);
    system->Play(true);
}

}  // namespace

void FinishCompleteFXController::ActivateOn(platform::Node& point) {
    const glm::quat q = FromToRotation(glm::vec3(0.0f, 0.0f, 1.0f), point.Forward());
    GetNode().SetParent(&point, false);
    for (platform::ParticleSystem* side : {_left, _right}) {
        if (side)
            side->GetNode().SetRotation(q * side->GetNode().Rotation());
    }
    GetNode().SetActive(true);
    Restart(_mainLeft);
    Restart(_mainRight);
}

void FinishCompleteFXController::Reflect(platform::FieldVisitor& v) {
    v("_mainLeft", _mainLeft);
    v("_mainRight", _mainRight);
    v("_left", _left);
    v("_right", _right);
}

}  // namespace game
