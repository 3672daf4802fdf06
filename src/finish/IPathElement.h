#pragma once
// One piece of the finish route: a straight platform or a helix ramp. Distances are measured
// along the element from its start; points and directions are in world space.
#include <glm/glm.hpp>

namespace game {

class IPathElement {
public:
    virtual ~IPathElement() = default;

    virtual glm::vec3 StartPoint() const = 0;
    virtual glm::vec3 EndPoint() const = 0;
    virtual float Length() const = 0;
    virtual glm::vec3 GetPointAtDistance(float distance) const = 0;
    // A unit vector along the element at that distance.
    virtual glm::vec3 GetDirectionAtDistance(float distance) const = 0;
    // Recomputes the built geometry (end points, length) from the authored values.
    virtual void Rebuild() = 0;
};

}  // namespace game
