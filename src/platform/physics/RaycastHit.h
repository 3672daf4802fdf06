#pragma once
// What a ray cast or box cast hit: the point of contact, the surface normal there (pointing
// back towards the caster), the distance travelled along the cast and the collider.
#include <glm/glm.hpp>

#include "platform/physics/QueryTriggerInteraction.h"

namespace platform {

class Collider;

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
};

}  // namespace platform
