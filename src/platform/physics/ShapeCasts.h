#pragma once
// Ray casts and box casts against one world shape: the narrow phase of PhysicsWorld's casts.
//
// Rays: a shape that holds the ray's origin (inside or on its surface) is not hit, as in the
// common engines: a ray cast from inside a volume sees out of it, never its own walls.
// Box casts: a box that already overlaps the target where it starts hits it at distance 0,
// with the normal opposite to the cast direction and the target's point nearest to the box's
// centre. Otherwise the hit is the first touch: its distance along the cast, the target's
// surface normal there (pointing towards the box) and a point of the contact.
#include <glm/glm.hpp>

#include "platform/physics/WorldShape.h"

namespace platform {

struct CastHit {
    float distance = 0.0f;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
};

// `direction` must be of unit length.
bool RayCastShape(const WorldShape& shape, const glm::vec3& origin, const glm::vec3& direction,
                  float maxDistance, CastHit& hit);

// `caster` is a box at its starting pose; `direction` must be of unit length. Box against box
// is the separating-axis test extended over the motion (exact: each of the 15 axes keeps the
// boxes apart during one interval of the travel); box against sphere or capsule searches the
// travel for the first contact on the distance between them, which is convex along the way.
bool BoxCastShape(const WorldShape& caster, const glm::vec3& direction, float maxDistance,
                  const WorldShape& target, CastHit& hit, bool withPoint = true);
// Fills in the point of a hit found without one (a search that keeps only the nearest hit
// asks for the point of that one alone).
void BoxCastPoint(const WorldShape& caster, const glm::vec3& direction, const WorldShape& target,
                  CastHit& hit);

}  // namespace platform
