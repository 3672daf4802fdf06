#pragma once
// The rotation that looks along a direction (+z forward) with its up axis as close to `up` as
// the direction allows, for the head and the billboards. Unlike the bare glm call it never
// yields NaNs: an up axis parallel to the direction is replaced by the world axis that is
// furthest from it.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/MathHelper.h"

namespace game {

// `fallback` is returned for a zero direction.
inline glm::quat LookRotation(const glm::vec3& direction, const glm::vec3& up,
                              const glm::quat& fallback = glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) {
    const glm::vec3 forward = platform::Normalize(direction);
    if (forward == glm::vec3(0.0f))
        return fallback;
    glm::vec3 upAxis = platform::Normalize(up);
    if (upAxis == glm::vec3(0.0f) || glm::length(glm::cross(forward, upAxis)) < 1e-5f) {
        upAxis =
            glm::abs(forward.y) < 0.9f ? glm::vec3(0.0f, 1.0f, 0.0f) : glm::vec3(0.0f, 0.0f, 1.0f);
    }
    return glm::quatLookAtLH(forward, upAxis);
}

}  // namespace game
