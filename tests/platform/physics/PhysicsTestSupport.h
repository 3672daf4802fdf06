#pragma once
// Random shapes with fixed seeds, and the slow references the physics code is checked against:
// marching along a ray or a cast on the plain containment and overlap tests, and the distance
// between two shapes by alternating projections.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <random>

#include "platform/physics/WorldShape.h"

namespace physicstest {

using platform::ShapeType;
using platform::WorldShape;

class Random {
public:
    explicit Random(unsigned seed) : _engine(seed) {}
    float Range(float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(_engine);
    }
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(_engine); }
    glm::vec3 InBox(float extent) {
        return {Range(-extent, extent), Range(-extent, extent), Range(-extent, extent)};
    }
    glm::vec3 Direction() {
        for (;;) {
            glm::vec3 v = InBox(1.0f);
            float l = glm::length(v);
            if (l > 0.1f && l <= 1.0f)
                return v / l;
        }
    }
    glm::quat Rotation() {
        for (;;) {
            const float w = Range(-1, 1), z = Range(-1, 1), y = Range(-1, 1), x = Range(-1, 1);
            glm::vec4 v(x, y, z, w);
            float l = glm::length(v);
            if (l > 0.1f && l <= 1.0f)
                return glm::quat(v.w / l, v.x / l, v.y / l, v.z / l);
        }
    }
    // Boxes are rotated and of uneven proportions; round shapes from points to long capsules.
    // Every draw is its own statement: the order in which a call's arguments are evaluated is
    // the compiler's choice, and the shapes must not depend on the compiler.
    WorldShape Shape(ShapeType type, float spread) {
        glm::vec3 c = InBox(spread);
        switch (type) {
            case ShapeType::Box: {
                const glm::vec3 half{Range(0.05f, 2.0f), Range(0.05f, 2.0f), Range(0.05f, 2.0f)};
                return WorldShape::Box(c, Rotation(), half);
            }
            case ShapeType::Sphere:
                return WorldShape::Sphere(c, Range(0.1f, 1.5f));
            case ShapeType::Capsule: {
                const float length = Range(0.0f, 1.5f);
                const glm::vec3 half = Direction() * length;
                const float radius = Range(0.1f, 1.0f);
                return WorldShape::Capsule(c - half, c + half, radius);
            }
        }
        return {};
    }
    // A point inside the shape (surface included).
    glm::vec3 PointIn(const WorldShape& s) {
        if (s.type == ShapeType::Box) {
            const float z = Range(-1, 1), y = Range(-1, 1), x = Range(-1, 1);
            glm::vec3 u(x, y, z);
            return s.FromBoxLocal(u * s.half);
        }
        glm::vec3 core = s.p0 + (s.p1 - s.p0) * Range(0, 1);
        const float depth = Range(0, 1);
        return core + Direction() * s.radius * depth;
    }

private:
    std::mt19937 _engine;
};

inline float DistanceTo(const WorldShape& s, const glm::vec3& p) {
    return glm::length(s.ClosestPoint(p) - p);
}

// Distance between two convex shapes: alternating projections converge to a closest pair, or
// into the common part when they overlap.
inline float ReferenceDistance(const WorldShape& a, const WorldShape& b) {
    glm::vec3 p = a.center;
    for (int i = 0; i < 3000; ++i) {
        glm::vec3 next = a.ClosestPoint(b.ClosestPoint(p));
        bool settled = glm::length(next - p) < 1e-9f;
        p = next;
        if (settled)
            break;
    }
    return DistanceTo(b, p);
}

// First parameter t in [0, length] at which inside(t) holds: coarse steps, then bisection.
// Returns a negative value when no step lands inside (a graze thinner than a step escapes).
template <class Inside>
float FirstInside(Inside&& inside, float length, float step = 0.01f) {
    if (inside(0.0f))
        return 0.0f;
    float prev = 0.0f;
    for (float t = step;; t += step) {
        float at = t < length ? t : length;
        if (inside(at)) {
            float lo = prev;
            float hi = at;
            for (int i = 0; i < 40; ++i) {
                float mid = 0.5f * (lo + hi);
                (inside(mid) ? hi : lo) = mid;
            }
            return hi;
        }
        if (at >= length)
            return -1.0f;
        prev = at;
    }
}

inline WorldShape Moved(WorldShape s, const glm::vec3& by) {
    s.center += by;
    s.p0 += by;
    s.p1 += by;
    return s;
}

inline const char* Name(ShapeType t) {
    return t == ShapeType::Box ? "box" : t == ShapeType::Sphere ? "sphere" : "capsule";
}

}  // namespace physicstest
