#pragma once
// Where a camera is and how it sees: world position, world rotation, vertical field of view.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

struct CameraPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f;

    // Position and field of view linearly, rotation along the shorter arc.
    static CameraPose Blend(const CameraPose& a, const CameraPose& b, float t) {
        CameraPose p;
        p.position = a.position + (b.position - a.position) * t;
        p.rotation = glm::slerp(a.rotation, b.rotation, t);
        p.fieldOfView = a.fieldOfView + (b.fieldOfView - a.fieldOfView) * t;
        return p;
    }
};

}  // namespace platform
