/*
 * Carries a snake to a pipe, around its axis and out to an exit point, returning each step as an
 * offset from Position. Three flags, tested in order, hold the phase: clearing one lets the next
 * call fall through to the following phase. Position must therefore be current before every call,
 * and Initialize has to follow Restart, which resets the snake's radius.
 */
#include "snake/movement/RotationMovement.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/MathHelper.h"
#include "platform/core/Node.h"

namespace game {

namespace {

constexpr glm::vec3 kForward{0.0f, 0.0f, 1.0f};
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
// How near the entry and the exit point count as reached.
constexpr float ENTRY_REACH = 0.1f;
constexpr float EXIT_REACH = 0.05f;

}  // namespace

// --- the private copy of the main point ---

RotationMovement::AxisPoint::AxisPoint(const platform::Node& source)
    : _parent(source.Parent()),
      _localPosition(source.LocalPosition()),
      _localRotation(source.LocalRotation()) {}

glm::vec3 RotationMovement::AxisPoint::Position() const {
    return _parent ? _parent->TransformPoint(_localPosition) : _localPosition;
}

glm::quat RotationMovement::AxisPoint::Rotation() const {
    return _parent ? _parent->Rotation() * _localRotation : _localRotation;
}

glm::vec3 RotationMovement::AxisPoint::Up() const {
    return Rotation() * kUp;
}

void RotationMovement::AxisPoint::Advance(float distance) {
    // The step is made in world space and then converted back, so the distance stays in world
    // units even if the parent is scaled.
    const glm::vec3 world = Position() + Rotation() * kForward * distance;
    _localPosition = _parent ? _parent->InverseTransformPoint(world) : world;
}

void RotationMovement::AxisPoint::Turn(float degrees) {
    // Multiplying on the right turns about the point's own forward axis, which leaves that axis
    // unchanged, so Advance keeps running straight while Up sweeps around it.
    _localRotation = _localRotation * glm::angleAxis(glm::radians(degrees), kForward);
}

// --- the spiral ---

RotationMovement::RotationMovement() = default;

RotationMovement::RotationMovement(const glm::vec3& position, const platform::Node& mainPoint,
                                   const platform::Node& exitPoint, float pipeRadius,
                                   float forwardSpeed, float rotationSpeed, float length) {
    Restart(position, mainPoint, exitPoint, pipeRadius, forwardSpeed, rotationSpeed, length);
}

void RotationMovement::Restart(const glm::vec3& position, const platform::Node& mainPoint,
                               const platform::Node& exitPoint, float pipeRadius,
                               float forwardSpeed, float rotationSpeed, float length) {
    OnComplete.Clear();
    Position = position;
    // Advance and Turn change this copy only, so the pipe's own node keeps its pose for the next
    // run.
    _mainPoint = AxisPoint(mainPoint);
    _exitPoint = &exitPoint;
    // Fixed in world space here, unlike the axis copy, and without the snake's radius, which is
    // still unknown at this point.
    _entryPoint = _mainPoint.Position() + _mainPoint.Up() * pipeRadius;
    _pipeRadius = pipeRadius;
    _forwardSpeed = forwardSpeed;
    _rotationSpeed = rotationSpeed;
    _length = length;
    _rotationDirection = platform::Sign(position.x);
    _currentLength = 0.0f;
    _isEntry = true;
    _isRotation = true;
    _isExit = true;
    _snakeRadius = 0.0f;
}

void RotationMovement::Initialize(float snakeRadius) {
    _snakeRadius = snakeRadius;
    platform::Log::Info("[BUG] Rotation Movement Started");
}

float RotationMovement::Progress() const {
    // A pipe without length counts as fully covered, which also avoids dividing by zero.
    return _length > 0.0f ? _currentLength / _length : 1.0f;
}

glm::vec3 RotationMovement::StepTowards(const glm::vec3& target, float timeStep, float reach,
                                        bool& reached) {
    const glm::vec3 offset = target - Position;
    const float distance = glm::length(offset);
    const float step = std::min(Config().ForwardSpeed() * timeStep, distance);
    // Judged by what will remain after this step: at speed 11 and 0.02 s the step is 0.22, so from
    // 0.3 away 0.08 is left, which is within the entry reach of 0.1.
    reached = distance - step <= reach;
    return platform::Normalize(offset) * step;
}

void RotationMovement::Complete() {
    if (OnComplete.HasSubscribers())
        OnComplete.Invoke();
}

glm::vec3 RotationMovement::GetMovementVector(float timeStep, const glm::vec3&) {
    bool reached = false;
    if (_isEntry) {
        const glm::vec3 movement = StepTowards(_entryPoint, timeStep, ENTRY_REACH, reached);
        if (reached)
            _isEntry = false;
        return movement;
    }
    if (_isRotation) {
        const float a = _forwardSpeed * timeStep;
        _currentLength += a;
        _mainPoint.Advance(a);
        _mainPoint.Turn(_rotationDirection * _rotationSpeed * timeStep);
        const glm::vec3 surface =
            _mainPoint.Position() + _mainPoint.Up() * (_pipeRadius + _snakeRadius);
        // The comparison is strict: with length 1 and steps of 0.25 the fourth call lands exactly
        // on 1 and the phase continues, then the fifth ends it at 1.25.
        if (_currentLength > _length)
            _isRotation = false;
        // The difference to the surface point is returned whole, not limited by forward speed, so
        // the snake lands on the surface whatever its offset was.
        return surface - Position;
    }
    if (_isExit) {
        const glm::vec3 movement =
            StepTowards(_exitPoint->Position(), timeStep, EXIT_REACH, reached);
        if (reached) {
            // Cleared before the listeners run, so they already see the spiral as over.
            _isExit = false;
            Complete();
        }
        return movement;
    }
    // A default-made spiral lands here at once with its flags all false, which is why its null
    // exit point is never read.
    Complete();
    return glm::vec3(0.0f);
}

}  // namespace game
