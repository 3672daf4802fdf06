#include "snake/body/BackwardDistanceResolver.h"

#include "snake/body/ISnakeModel.h"
#include "snake/body/ReversedBody.h"

namespace game {

float BackwardDistanceResolver::ResolveDistance() {
    SnakeNodeList& nodes = _model.Nodes();
    // Each node keeps its direction from its successor and slides along it.
    _length = ResolveFromTail(nodes, _nodesDistance,
                              [](const glm::vec3& bent, float, float) { return bent; });
    return _length;
}

}  // namespace game
