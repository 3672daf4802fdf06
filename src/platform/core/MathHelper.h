#pragma once
// The shared numeric helpers. Their exact definitions matter: game rules compare against them.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>

namespace platform {

using glm::quat;
using glm::vec2;
using glm::vec3;
using glm::vec4;

// The engine's float epsilon: the smallest positive (denormal) float.
inline constexpr float FloatEpsilon = std::numeric_limits<float>::denorm_min();

// Unit vector, or the zero vector when the length is 0.00001 or less.
inline vec3 Normalize(const vec3& v) {
    float len = glm::length(v);
    return len > 0.00001f ? v / len : vec3(0.0f);
}

// 1 for v >= 0 (zero included), -1 otherwise.
inline float Sign(float v) {
    return v >= 0.0f ? 1.0f : -1.0f;
}

// Tests the lower bound first, so an inverted range yields lo.
template <class T>
inline T Clamp(T v, T lo, T hi) {
    if (v < lo)
        return lo;
    if (v > hi)
        return hi;
    return v;
}

inline float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}

inline vec3 Cross(const vec3& a, const vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline bool Approximately(float a, float b) {
    float scale = glm::max(glm::abs(a), glm::abs(b));
    return glm::abs(b - a) < glm::max(0.000001f * scale, FloatEpsilon * 8.0f);
}

inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

// Inverse of Lerp, 0 when the range is empty.
inline float InverseLerp(float a, float b, float v) {
    return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
}

struct MathHelper {
    // Maps value from [iMin, iMax] onto [oMin, oMax], clamped to the output range's ends.
    static float Remap(float iMin, float iMax, float oMin, float oMax, float value) {
        float t = iMin == iMax ? 0.0f : Clamp((value - iMin) / (iMax - iMin), 0.0f, 1.0f);
        return oMin + (oMax - oMin) * t;
    }
    static vec3 Remap(const vec3& iMin, const vec3& iMax, const vec3& oMin, const vec3& oMax,
                      const vec3& value) {
        return {Remap(iMin.x, iMax.x, oMin.x, oMax.x, value.x),
                Remap(iMin.y, iMax.y, oMin.y, oMax.y, value.y),
                Remap(iMin.z, iMax.z, oMin.z, oMax.z, value.z)};
    }
};

// Rotation from Euler angles in degrees, applied z, then x, then y (yaw outermost), the usual
// convention for authored rotations in this engine.
quat EulerDegrees(const vec3& degrees);
vec3 ToEulerDegrees(const quat& q);

}  // namespace platform
