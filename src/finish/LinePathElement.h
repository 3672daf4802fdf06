#pragma once
// A straight stretch of the finish route: a platform between two base points. A base point
// names the start or the end of another path element (a platform joins the helix before it to
// the one after it), or, when it names none, a point of this element's own space. The built
// element is the straight segment from the first point to the second; distances outside it
// stop at its ends.
#include <glm/glm.hpp>

#include "finish/IPathElement.h"
#include "platform/core/Component.h"

namespace game {

class LinePathElement : public platform::ComponentT<LinePathElement>, public IPathElement {
public:
    static constexpr const char* kTypeName = "LinePathElement";
    static constexpr const char* NOT_A_PATH_ELEMENT =
        "\"From Component\" must inherit IPathElement interface";

    enum class LinePointType { Start = 0, End = 1 };

    struct LinePoint {
        // Another element whose start or end this point is; null: `_localPoint` instead.
        platform::Component* _fromComponent = nullptr;
        LinePointType _type = LinePointType::Start;
        // Used when `_fromComponent` is empty: a point in the owning element's own space.
        glm::vec3 _localPoint{0.0f};

        // The world point. Rebuilds the element it names first. Throws std::invalid_argument
        // (NOT_A_PATH_ELEMENT) when the named component is not a path element.
        glm::vec3 GetPoint(const platform::Node& owner) const;
        void Reflect(platform::FieldVisitor& v);
    };

    LinePoint _firstBasePoint;
    LinePoint _secondBasePoint;
    // Extra points laid on the segment when it is built; they do not change its shape.
    int _additionalPointsCount = 0;

    glm::vec3 StartPoint() const override { return _start; }
    glm::vec3 EndPoint() const override { return _end; }
    float Length() const override { return _length; }
    glm::vec3 GetPointAtDistance(float distance) const override;
    glm::vec3 GetDirectionAtDistance(float distance) const override;
    void Rebuild() override;

    void Reflect(platform::FieldVisitor& v) override;
    void Awake() override { Rebuild(); }

private:
    glm::vec3 _start{0.0f};
    glm::vec3 _end{0.0f};
    glm::vec3 _direction{0.0f};
    float _length = 0.0f;
};

}  // namespace game

template <>
struct platform::EnumNames<game::LinePathElement::LinePointType> {
    static constexpr const char* names[] = {"Start", "End"};
};
