/*
 * Shifts snake nodes sideways in x by a sine of their track z, scaled by the damping curve.
 * GetNodePosition handles one node and ApplyToNodes a whole list, with the same formula written
 * out in both, so a change to one belongs in the other.
 */
#include "snake/body/WigglingPositionEffect.h"

#include <cmath>
#include <utility>

namespace game {

WigglingPositionEffect::WigglingPositionEffect(float frequency, float amplitude,
                                               platform::Curve dampingCurve)
    : _dampingCurve(std::move(dampingCurve)),
      _frequency(frequency),
      _amplitude(amplitude),
      EPSILON(0.01f) {}

glm::vec3 WigglingPositionEffect::GetNodePosition(float relativePosition,
                                                  const glm::vec3& nodePosition, float positionZ,
                                                  float previousPositionZ) {
    if (!_isActive || std::abs(previousPositionZ - positionZ) < EPSILON)
        return nodePosition;
    glm::vec3 moved = nodePosition;
    moved.x +=
        _dampingCurve.Evaluate(relativePosition) * _amplitude * std::sin(_frequency * positionZ);
    return moved;
}

void WigglingPositionEffect::ApplyToNodes(SnakeNodeList& nodes, float length) {
    // Node 0 is neither shifted nor given a new PreviousPositionZ here.
    for (std::size_t i = 1; i < nodes.size(); ++i) {
        SnakeNode& node = *nodes[i];
        const float z = node.Position.z;
        if (_isActive && !(std::abs(node.PreviousPositionZ - z) < EPSILON)) {
            const float relativePosition = length > 0.0f ? node.NodeLength / length : 0.0f;
            node.Position.x +=
                _dampingCurve.Evaluate(relativePosition) * _amplitude * std::sin(_frequency * z);
        }
        // Recorded even for nodes that were not shifted, so the next pass compares with this one.
        // A step from 10.0 to 10.005 is under the 0.01 threshold and gives no offset.
        node.PreviousPositionZ = z;
    }
}

}  // namespace game
