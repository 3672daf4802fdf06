#pragma once
#include "platform/core/Curve.h"
#include "snake/body/INodePositionEffect.h"

namespace game {

// The sideways wave of a running snake: fixed to the track's z, damped along the body by a
// curve, and only on nodes that moved along the track since the previous pass.
class WigglingPositionEffect final : public INodePositionEffect {
public:
    // frequency in radians per world unit of z, amplitude in world units.
    WigglingPositionEffect(float frequency, float amplitude, platform::Curve dampingCurve);

    glm::vec3 GetNodePosition(float relativePosition, const glm::vec3& nodePosition,
                              float positionZ, float previousPositionZ) override;
    // GetNodePosition's rule in one loop; the relative position is worked out only for the
    // nodes that move.
    void ApplyToNodes(SnakeNodeList& nodes, float length) override;
    bool IsActive() const override { return _isActive; }
    void SetIsActive(bool isActive) override { _isActive = isActive; }

private:
    platform::Curve _dampingCurve;
    float _frequency;
    float _amplitude;
    float EPSILON;
    bool _isActive = true;
};

}  // namespace game
