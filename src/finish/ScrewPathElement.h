#pragma once
// A helix ramp of the finish route, wound around the element's local y axis: it starts at
// `_startPointAngle` on a circle of `_radius`, turns `_turnCount` times in `_direction` and
// rises `_verticalStep` per turn. Points are placed by the element's node (position and
// rotation); the length is measured in local units. Distances outside 0 … Length continue
// the helix, so a body wound past the start coils on below it.
#include <glm/glm.hpp>

#include "finish/IPathElement.h"
#include "platform/core/Component.h"

namespace game {

class ScrewPathElement : public platform::ComponentT<ScrewPathElement>, public IPathElement {
public:
    static constexpr const char* kTypeName = "ScrewPathElement";
    // Fraction of the element between the two points whose chord gives a direction.
    static constexpr float DIRECTION_STEP = 0.05f;
    static constexpr int GIZMOS_POINTS_IN_TURN = 50;
    static constexpr float TWO_PI = 6.2831855f;

    enum class RotationDirection { Clockwise = -1, СounterСlockwise = 1 };

    float _radius = 0.5f;
    float _startPointAngle = 0.0f;  // degrees
    float _verticalStep = 1.0f;     // rise per full turn
    float _turnCount = 1.0f;        // may be fractional
    RotationDirection _direction = RotationDirection::Clockwise;

    glm::vec3 StartPoint() const override { return _startPoint; }
    glm::vec3 EndPoint() const override { return _endPoint; }
    float Length() const override { return _length; }
    float FullRotationAngle() const { return _fullRotationAngle; }
    // The world point `angle` degrees along the helix from its start.
    glm::vec3 PointAtAngle(float angle) const;
    glm::vec3 GetPointAtDistance(float distance) const override;
    glm::vec3 GetDirectionAtDistance(float distance) const override;
    void Rebuild() override;

    void Reflect(platform::FieldVisitor& v) override;
    void Awake() override { Rebuild(); }

private:
    float _fullRotationAngle = 360.0f;
    glm::vec3 _startPoint{0.0f};
    glm::vec3 _endPoint{0.0f};
    float _length = 0.0f;
};

}  // namespace game
