#pragma once
// A collider's shape in world space, the form every query works on: an oriented box, a
// sphere, or a capsule (a segment swept by a radius; a sphere is a capsule whose segment is a
// point). Shapes are closed sets: touching counts as overlapping everywhere in the physics
// code, and a point on the surface counts as inside.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

enum class ShapeType : std::uint8_t { Box, Sphere, Capsule };

// Axis-aligned bounds, the broadphase's currency.
struct Aabb {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    bool Overlaps(const Aabb& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y &&
               min.z <= o.max.z && max.z >= o.min.z;
    }
    Aabb Union(const Aabb& o) const { return {glm::min(min, o.min), glm::max(max, o.max)}; }
    Aabb Translated(const glm::vec3& d) const { return {min + d, max + d}; }
};

struct WorldShape {
    ShapeType type = ShapeType::Box;
    // Box and sphere centre; for a capsule the midpoint of its segment.
    glm::vec3 center{0.0f};
    // Box: orthonormal axes and the half extents along them.
    glm::vec3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    glm::vec3 half{0.0f};
    // Sphere and capsule.
    float radius = 0.0f;
    // Capsule segment ends (both the centre for a sphere, so the capsule code serves both).
    glm::vec3 p0{0.0f};
    glm::vec3 p1{0.0f};

    static WorldShape Box(const glm::vec3& center, const glm::quat& orientation,
                          const glm::vec3& halfExtents);
    static WorldShape Sphere(const glm::vec3& center, float radius);
    static WorldShape Capsule(const glm::vec3& p0, const glm::vec3& p1, float radius);

    Aabb Bounds() const;
    // The point of the shape nearest to p: p itself (exactly) when p is inside.
    glm::vec3 ClosestPoint(const glm::vec3& p) const;
    bool Contains(const glm::vec3& p) const;

    // Box only: p in the box's frame (coordinates along axis[0..2] from the centre).
    glm::vec3 ToBoxLocal(const glm::vec3& p) const {
        glm::vec3 d = p - center;
        return {glm::dot(d, axis[0]), glm::dot(d, axis[1]), glm::dot(d, axis[2])};
    }
    glm::vec3 FromBoxLocal(const glm::vec3& l) const {
        return center + axis[0] * l.x + axis[1] * l.y + axis[2] * l.z;
    }
};

// True when the shapes share at least one point.
bool Overlap(const WorldShape& a, const WorldShape& b);

// Closest points of segment [p0, p1] and `box`: returns the squared distance, the segment
// parameter u in [0, 1] of the segment's point and both points. Exact: the squared distance
// along the segment is a convex piecewise quadratic, minimised piece by piece.
struct SegmentBoxResult {
    float distanceSq = 0.0f;
    float u = 0.0f;
    glm::vec3 onSegment{0.0f};
    glm::vec3 onBox{0.0f};
};
SegmentBoxResult SegmentBoxClosest(const glm::vec3& p0, const glm::vec3& p1, const WorldShape& box);

// Closest points of segments [p0, p1] and [q0, q1]; returns the squared distance.
float SegmentSegmentClosest(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& q0,
                            const glm::vec3& q1, glm::vec3& onP, glm::vec3& onQ);

// The point of segment [p0, p1] nearest to p.
glm::vec3 ClosestPointOnSegment(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p);

}  // namespace platform
