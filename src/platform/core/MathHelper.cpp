/*
 * Converts Euler angles in degrees to quaternions, and back by way of the rotation matrix.
 */
#include "platform/core/MathHelper.h"

namespace platform {

quat EulerDegrees(const vec3& degrees) {
    vec3 r = glm::radians(degrees);
    quat qx = glm::angleAxis(r.x, vec3(1, 0, 0));
    quat qy = glm::angleAxis(r.y, vec3(0, 1, 0));
    quat qz = glm::angleAxis(r.z, vec3(0, 0, 1));
    return qy * qx * qz;
}

vec3 ToEulerDegrees(const quat& q) {
    // Inverse of EulerDegrees (Y-X-Z order).
    glm::mat3 m = glm::mat3_cast(q);
    float sx = -m[2][1];
    // Rounding can push the sine just past ±1, where asin gives NaN.
    sx = Clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With x near ±90 degrees, y and z turn about the same axis, so y takes the whole turn.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return glm::degrees(vec3(x, y, z));
}

}  // namespace platform
