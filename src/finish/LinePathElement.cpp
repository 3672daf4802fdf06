/*
 * Resolves both ends of a straight stretch to world points and caches them with the direction and
 * length, so the distance lookups read a snapshot that stays as it was until the next Rebuild,
 * even if an end has moved.
 */
#include "finish/LinePathElement.h"

#include <stdexcept>

#include "platform/core/MathHelper.h"
#include "platform/core/Node.h"

namespace game {

glm::vec3 LinePathElement::LinePoint::GetPoint(const platform::Node& owner) const {
    if (!_fromComponent)
        return owner.TransformPoint(_localPoint);
    auto* element = dynamic_cast<IPathElement*>(_fromComponent);
    if (!element)
        throw std::invalid_argument(NOT_A_PATH_ELEMENT);
    // The named element may not be built yet, so it is rebuilt before its cached ends are read. A
    // chain of lines naming each other must not loop back, as each Rebuild calls the next.
    element->Rebuild();
    return _type == LinePointType::Start ? element->StartPoint() : element->EndPoint();
}

void LinePathElement::LinePoint::Reflect(platform::FieldVisitor& v) {
    v("_fromComponent", _fromComponent);
    v("_type", _type);
    v("_localPoint", _localPoint);
}

void LinePathElement::Rebuild() {
    if (!node())
        return;
    _start = _firstBasePoint.GetPoint(GetNode());
    _end = _secondBasePoint.GetPoint(GetNode());
    // The extra points all lie on the segment, so the built curve is the segment itself.
    _length = glm::length(_end - _start);
    _direction = platform::Normalize(_end - _start);
}

glm::vec3 LinePathElement::GetPointAtDistance(float distance) const {
    // With a length of 4, distance 6 gives the end and -1 the start.
    return _start + _direction * platform::Clamp(distance, 0.0f, _length);
}

glm::vec3 LinePathElement::GetDirectionAtDistance(float) const {
    return _direction;
}

void LinePathElement::Reflect(platform::FieldVisitor& v) {
    v("_firstBasePoint", _firstBasePoint);
    v("_secondBasePoint", _secondBasePoint);
    v("_additionalPointsCount", _additionalPointsCount);
}

}  // namespace game
