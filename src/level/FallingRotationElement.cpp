/*
 * Tilts the node by blending between two rotations, with the spiral's progress as the blend
 * factor. GetMovement creates the spiral and calls BeginTilt, which fixes both ends of the blend;
 * Update then passes new progress to SetTiltProgress. Both ends stay as captured until the next
 * BeginTilt, so later movement of _endValue does not change a tilt under way.
 */
#include "level/FallingRotationElement.h"

#include <cmath>

#include "platform/core/MathHelper.h"
#include "platform/core/Node.h"
#include "snake/movement/RotationMovement.h"

namespace game {

namespace {

// The shortest rotation taking direction `from` onto direction `to` (both unit length).
glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to) {
    // Rounding can push the dot product of unit vectors just past 1, where acos gives NaN.
    const float d = glm::clamp(glm::dot(from, to), -1.0f, 1.0f);
    glm::vec3 axis = platform::Cross(from, to);
    // Parallel vectors have no usable cross product. For (0, 1, 0) onto (0, -1, 0), d is -1, so
    // the angle is pi about a substitute axis.
    if (glm::length(axis) < 1e-6f) {
        if (d > 0.0f)
            return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        // Opposite: half a turn about any axis square to `from`.
        axis = platform::Cross(from, glm::vec3(1.0f, 0.0f, 0.0f));
        // The x axis fails as a helper when `from` itself lies along x; z is then square to it.
        if (glm::length(axis) < 1e-6f)
            axis = platform::Cross(from, glm::vec3(0.0f, 0.0f, 1.0f));
    }
    return glm::angleAxis(std::acos(d), glm::normalize(axis));
}

}  // namespace

FallingRotationElement::FallingRotationElement(const FallingRotationElement& other)
    : ComponentT(other), _endValue(other._endValue) {}

void FallingRotationElement::Reflect(platform::FieldVisitor& v) {
    RotationElement::Reflect(v);
    v("_endValue", _endValue);
}

std::shared_ptr<ISnakeMovement> FallingRotationElement::GetMovement(const glm::vec3& position) {
    std::shared_ptr<ISnakeMovement> movement = CreateMovement(position);
    _followsSpiral = true;
    BeginTilt();
    return movement;
}

void FallingRotationElement::Update() {
    const RotationMovement* spiral = Movement();
    if (!_isActive || !spiral)
        return;
    const float progress = platform::Clamp01(spiral->Progress());
    if (progress == _appliedProgress)
        return;
    SetTiltProgress(progress);
}

void FallingRotationElement::BeginTilt() {
    platform::Node& node = GetNode();
    _isActive = true;
    _startRotation = node.Rotation();
    const glm::vec3 target = _endValue ? _endValue->Forward() : node.Up();
    // The turn multiplies from the left because it is measured between world directions. Without
    // _endValue it is the identity, so the target equals the start.
    _targetRotation = FromToRotation(node.Up(), target) * _startRotation;
    // -1 lies outside the clamped range, so the next Update applies even a progress of 0.
    _appliedProgress = -1.0f;
}

void FallingRotationElement::SetTiltProgress(float progress) {
    if (!_isActive)
        return;
    _appliedProgress = platform::Clamp01(progress);
    GetNode().SetRotation(glm::slerp(_startRotation, _targetRotation, _appliedProgress));
}

}  // namespace game
