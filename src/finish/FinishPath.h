#pragma once
// The finish route as one curve parameterised by distance: platforms (LinePathElement)
// alternating with helix ramps (ScrewPathElement), in route order. The finish motion asks it
// for points and directions along the route, which element a distance falls on, and how far a
// snake of a given length may climb.
//
// A distance exactly on the boundary of two elements belongs to the earlier one; past the end
// it is the end of the last element. Once the snake turns back, ClampElements pins the route
// to the element before the turn: every distance before it is expressed on that element (at a
// negative local distance), so the body winds on along it.
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Component.h"

namespace platform {
class Node;
}

namespace game {

class IPathElement;

class FinishPath : public platform::ComponentT<FinishPath> {
public:
    static constexpr const char* kTypeName = "FinishPath";

    // The elements in route order; each node carries a path element.
    std::vector<platform::Node*> _elements;

    FinishPath() = default;
    // Authored fields only; the collected elements are the copy's own.
    FinishPath(const FinishPath& other) : ComponentT(other), _elements(other._elements) {}

    glm::vec3 StartPoint() const { return _startPoint; }
    glm::vec3 EndPoint() const { return _endPoint; }
    float Length() const { return _length; }
    int ElementsCount() const { return static_cast<int>(_pathElements.size()); }
    const IPathElement& Element(int index) const { return *_pathElements.at(index); }
    bool IsLine(int index) const;
    bool IsScrew(int index) const;

    glm::vec3 GetPointAtDistance(float distance) const;
    glm::vec3 GetDirectionAtDistance(float distance) const;
    // How far the head may climb: to the end of the first platform that holds the whole
    // snake with more than `offsetToCylinder` to spare (the head stops once the snake lies on
    // it), or the whole route when no platform does.
    float GetMaxDistance(float snakeLength, float offsetToCylinder) const;
    // Pins the route to the element before the one under `distance` (the first one at most).
    void ClampElements(float distance);
    int GetElementIndexAtDistance(float distance) const;
    bool IsInLastElement(float distance) const;
    // The element a body of that length ends on, counted as the helix it climbs.
    int GetFinalPathElementIndex(float snakeLength) const;
    // The highest multiplier a climb on this route can report: 1 on the first platform, one
    // more every second element, the last element being the chest platform.
    int MaxReportedMultiplier() const { return MaxReportedMultiplier(ElementsCount()); }
    static int MaxReportedMultiplier(int elementsCount);

    // Collects the elements again and rebuilds each in order.
    void Rebuild();
    // Collects the elements (each rebuilt first). Throws a DataError naming the node when the
    // list is empty or a listed node carries no path element.
    void Awake() override;
    void Reflect(platform::FieldVisitor& v) override;

private:
    struct Lookup {
        int index;
        float local;
    };
    Lookup Find(float distance) const;
    void Collect(bool rebuild);

    glm::vec3 _startPoint{0.0f};
    glm::vec3 _endPoint{0.0f};
    float _length = 0.0f;
    std::vector<IPathElement*> _pathElements;
    // Route distance at which each element starts.
    std::vector<float> _starts;
    int _clampedFirstElement = 0;
};

}  // namespace game
