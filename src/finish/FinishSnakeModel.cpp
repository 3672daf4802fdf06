/*
 * Drives the snake's nodes from one number, the head's distance along the route. Initialize fixes
 * the stopping distance and has to run before Simulate. Each Simulate turns the current speed into
 * a step, places the nodes, then checks for completion, for the turn back and for a newly entered
 * element, in that order. After the turn the distance travelled back, not the head's position,
 * decides when the run is complete; from then on Simulate does nothing.
 */
#include "finish/FinishSnakeModel.h"

#include "finish/FinishCamerasController.h"
#include "finish/FinishConfig.h"
#include "finish/FinishPath.h"
#include "platform/core/MathHelper.h"
#include "snake/body/SnakeConfig.h"
#include "snake/movement/MovementConfig.h"

namespace game {

FinishSnakeModel::FinishSnakeModel(ModelArguments arguments) : _arguments(std::move(arguments)) {}

void FinishSnakeModel::Initialize() {
    FinishPath& path = *_arguments.FinishPath;
    const FinishConfig& finish = *_arguments.FinishConfig;
    SnakeNodeList& nodes = Nodes();
    if (!nodes.empty()) {
        nodes.front()->Position = path.GetPointAtDistance(0.0f);
        nodes.front()->Direction = path.GetDirectionAtDistance(0.0f);
    }
    // The kept-back tail comes off here and again in IsMovementComplete: a body of 20 with 2 kept
    // back needs 18 of platform and later travels 18 back.
    _maxPathDistance =
        path.GetMaxDistance(_arguments.OriginalLength - finish.TailLengthOnCylinder(),
                            finish.DistanceOffsetToCylinder());
    _baseSpeed = _arguments.MovementConfig->ForwardSpeed() * finish.GetForwardSpeedMultiplier(1.0f);
    _isMoveToEnd = platform::Approximately(_maxPathDistance, path.Length());
    if (_isMoveToEnd)
        _maxPathDistance = path.Length();
    _isForwardMove = true;
    _currentPathElementIndex = 0;
    if (_arguments.CamerasController)
        _arguments.CamerasController->Initialize();
    if (_arguments.FinishMultiplierCallback)
        _arguments.FinishMultiplierCallback(1);
}

float FinishSnakeModel::CurrentSpeed() const {
    const FinishConfig& finish = *_arguments.FinishConfig;
    if (_isMoveToEnd) {
        return _arguments.FinishPath->IsInLastElement(_currentDistance) ? finish.ChestForwardSpeed()
                                                                        : _baseSpeed;
    }
    const float left = _maxPathDistance - _currentDistance;
    const float easing = finish.ReverseSpeedDistance();
    // The share of the easing distance still left: easing 0.5 with 0.1 left gives c = 0.2, so the
    // curve is read at 0.8. On the way back c grows again and the curve is read in reverse. Its
    // value at 1 must be above zero, or the turned snake would never start back.
    const float c = easing > 0.0f ? platform::Clamp(left / easing, 0.0f, 1.0f) : 0.0f;
    if (_isForwardMove)
        return easing >= left ? _baseSpeed * finish.GetReverseSpeedMultiplier(1.0f - c)
                              : _baseSpeed;
    return finish.ReverseMovementSpeed() * finish.GetReverseSpeedMultiplier(1.0f - c);
}

void FinishSnakeModel::Simulate(float deltaTime) {
    if (_isCompleted)
        return;
    const float step = CurrentSpeed() * deltaTime;
    float x;
    if (_isForwardMove) {
        x = _currentDistance + step;
        // Nodes on the route go first, because each trailing node is then placed from its
        // predecessor's new position.
        PlaceNodesOnPath(x, true);
        PlaceNodesBeforePath(x);
    } else {
        x = _currentDistance - step;
        PlaceNodesOnPath(x, false);
        _backwardMoveDistance += step;
    }
    _currentDistance = x;

    if (IsMovementComplete()) {
        _isCompleted = true;
        if (_arguments.CompleteCallback)
            _arguments.CompleteCallback(_isMoveToEnd);
        return;
    }
    if (!_isMoveToEnd && _isForwardMove && _maxPathDistance <= x) {
        _isForwardMove = false;
        if (_arguments.CamerasController)
            _arguments.CamerasController->EnableEndCamera();
        // Left until the turn, since a climbing body still needs the real elements behind the
        // head.
        _arguments.FinishPath->ClampElements(x);
    }
    CheckElementIndex();
}

bool FinishSnakeModel::IsMovementComplete() const {
    if (_isForwardMove)
        return _isMoveToEnd && _maxPathDistance <= _currentDistance;
    return _backwardMoveDistance >=
           _arguments.OriginalLength - _arguments.FinishConfig->TailLengthOnCylinder();
}

void FinishSnakeModel::PlaceNodesOnPath(float headDistance, bool forward) {
    const FinishPath& path = *_arguments.FinishPath;
    for (const auto& node : Nodes()) {
        // Stopping at the first such node relies on NodeLength growing from head to tail. On the
        // way back no node is left out, even at a negative route distance.
        if (forward && node->NodeLength > headDistance)
            break;
        const float at = headDistance - node->NodeLength;
        node->Position = path.GetPointAtDistance(at);
        node->Direction = path.GetDirectionAtDistance(at);
    }
}

void FinishSnakeModel::PlaceNodesBeforePath(float headDistance) {
    SnakeNodeList& nodes = Nodes();
    const float spacing = _arguments.SnakeConfig->NodesDistance();
    float s = 0.0f;
    for (std::size_t i = 1; i < nodes.size(); ++i) {
        SnakeNode& previous = *nodes[i - 1];
        SnakeNode& node = *nodes[i];
        const glm::vec3 v = platform::Normalize(node.Position - previous.Position);
        s += spacing;
        // With spacing 0.5 and the head at 1.2, nodes 1 and 2 are already on the route and only
        // have their direction blended halfway towards the predecessor; node 3, at 1.5, is still
        // pulled along behind.
        if (s <= headDistance) {
            node.Direction = glm::mix(node.Direction, -v, 0.5f);
        } else {
            node.Position = previous.Position + v * spacing * node.DistanceScale;
            node.Direction = -v;
            // Records the even spacing, so that PlaceNodesOnPath takes the node over once the head
            // has gone this far.
            node.NodeLength = s;
        }
    }
}

void FinishSnakeModel::CheckElementIndex() {
    FinishPath& path = *_arguments.FinishPath;
    const int k = path.GetElementIndexAtDistance(_currentDistance);
    if (k != _currentPathElementIndex + 2)
        return;
    _currentPathElementIndex = k;
    if (_arguments.CamerasController)
        _arguments.CamerasController->SetNext();
    if (path.IsInLastElement(_currentDistance)) {
        if (_arguments.OnLastPlatformCallback)
            _arguments.OnLastPlatformCallback();
    } else if (_arguments.FinishMultiplierCallback) {
        // Element 2 gives multiplier 2, element 4 gives 3.
        _arguments.FinishMultiplierCallback(k / 2 + 1);
    }
}

}  // namespace game
