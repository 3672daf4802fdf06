/*
 * Flattens a list of nodes into two parallel arrays, path elements and their start distances, and
 * answers distance queries from them. Awake or Rebuild must have filled the arrays before any
 * query, since Find indexes them unchecked. Point, direction and element lookups go through Find
 * and so obey the clamp, while GetMaxDistance and GetFinalPathElementIndex scan the arrays
 * themselves and ignore it.
 */
#include "finish/FinishPath.h"

#include <fmt/format.h>

#include "finish/IPathElement.h"
#include "finish/LinePathElement.h"
#include "finish/ScrewPathElement.h"
#include "platform/core/Errors.h"
#include "platform/core/Node.h"

namespace game {

namespace {

IPathElement* PathElementOf(const platform::Node* node) {
    if (!node)
        return nullptr;
    for (std::size_t i = 0; i < node->ComponentCount(); ++i) {
        // Casts across from the component to the interface, so the first component that implements
        // it wins, whatever its class.
        if (auto* element = dynamic_cast<IPathElement*>(node->ComponentAt(i)))
            return element;
    }
    return nullptr;
}

}  // namespace

void FinishPath::Awake() {
    Collect(true);
}

void FinishPath::Rebuild() {
    Collect(true);
}

void FinishPath::Collect(bool rebuild) {
    const std::string where = node() ? GetNode().Path() : std::string("FinishPath");
    if (_elements.empty())
        throw platform::DataError(
            fmt::format("{}: FinishPath: field \"_elements\": the route has "
                        "no elements",
                        where));
    _pathElements.clear();
    _starts.clear();
    _length = 0.0f;
    for (std::size_t i = 0; i < _elements.size(); ++i) {
        IPathElement* element = PathElementOf(_elements[i]);
        if (!element)
            throw platform::DataError(
                fmt::format("{}: FinishPath: field \"_elements\": entry {} ({}) carries no path "
                            "element",
                            where, i, _elements[i] ? _elements[i]->Path() : "none"));
        // Has to precede the Length() call below, or the starts would add up lengths from before
        // the rebuild.
        if (rebuild)
            element->Rebuild();
        _pathElements.push_back(element);
        // Lengths 10, 20 and 10 give starts 0, 10 and 30 and a total of 40.
        _starts.push_back(_length);
        _length += element->Length();
    }
    _startPoint = _pathElements.front()->StartPoint();
    _endPoint = _pathElements.back()->EndPoint();
}

bool FinishPath::IsLine(int index) const {
    return dynamic_cast<const LinePathElement*>(_pathElements.at(index)) != nullptr;
}

bool FinishPath::IsScrew(int index) const {
    return dynamic_cast<const ScrewPathElement*>(_pathElements.at(index)) != nullptr;
}

FinishPath::Lookup FinishPath::Find(float distance) const {
    const int count = ElementsCount();
    int target = -1;
    for (int k = 0; k < count; ++k) {
        if (_starts[k] + _pathElements[k]->Length() >= distance) {
            target = k;
            break;
        }
    }
    if (target < 0)
        return {count - 1, _pathElements[count - 1]->Length()};
    if (target > _clampedFirstElement)
        return {target, distance - _starts[target]};
    // Covers the clamped element and all before it. With starts 0, 10 and 30 and the clamp at 1,
    // distance 8 lies in element 0 but comes back as element 1 at local -2.
    return {_clampedFirstElement, distance - _starts[_clampedFirstElement]};
}

glm::vec3 FinishPath::GetPointAtDistance(float distance) const {
    const Lookup at = Find(distance);
    return _pathElements[at.index]->GetPointAtDistance(at.local);
}

glm::vec3 FinishPath::GetDirectionAtDistance(float distance) const {
    const Lookup at = Find(distance);
    return _pathElements[at.index]->GetDirectionAtDistance(at.local);
}

int FinishPath::GetElementIndexAtDistance(float distance) const {
    return Find(distance).index;
}

bool FinishPath::IsInLastElement(float distance) const {
    return GetElementIndexAtDistance(distance) == ElementsCount() - 1;
}

float FinishPath::GetMaxDistance(float snakeLength, float offsetToCylinder) const {
    const int last = ElementsCount() - 1;
    int stop = last;
    for (int i = 0; i <= last; ++i) {
        const float length = _pathElements[i]->Length();
        if (IsLine(i) && length >= snakeLength && length - snakeLength > offsetToCylinder) {
            stop = i;
            break;
        }
    }
    const float through = _starts[stop] + _pathElements[stop]->Length();
    // The last element means the full route, even when it is the one with room; the caller
    // compares the result with Length() to tell.
    if (stop == last)
        return through;
    // Comes to the platform's start plus snakeLength: a platform from 30 to 40 and a snake of 6
    // give 40 - (10 - 6) = 36.
    return through - (_pathElements[stop]->Length() - snakeLength);
}

void FinishPath::ClampElements(float distance) {
    const int k = GetElementIndexAtDistance(distance);
    _clampedFirstElement = k > 0 ? k - 1 : 0;
}

int FinishPath::GetFinalPathElementIndex(float snakeLength) const {
    const int count = ElementsCount();
    for (int k = 0; k < count; ++k) {
        if (_starts[k] + _pathElements[k]->Length() >= snakeLength) {
            if (IsScrew(k))
                return k;
            // A body ending on a platform counts for the ramp before it: with lengths 10, 20 and
            // 10, a body of 35 ends on element 2 and gives 1.
            return k > 0 ? k - 1 : 0;
        }
    }
    return 0;
}

int FinishPath::MaxReportedMultiplier(int elementsCount) {
    // Multipliers come on entering the even elements 2, 4, … before the last one.
    if (elementsCount < 2)
        return 1;
    // Five elements give 3 / 2 + 1 = 2: element 2 reports, element 4 is the last and does not.
    return (elementsCount - 2) / 2 + 1;
}

void FinishPath::Reflect(platform::FieldVisitor& v) {
    v("_elements", _elements);
}

}  // namespace game
