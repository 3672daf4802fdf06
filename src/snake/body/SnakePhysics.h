#pragma once
// The body as physics sees it: one child object per node (SnakePart_0, SnakePart_1, ...) on the
// "SnakePart" layer, every third one carrying a unit trigger box. Part i always belongs to node
// i: the model only appends at the tail and only cuts from an index to the tail, and parts
// are likewise only added or removed at the end.
#include <vector>

namespace platform {
class Node;
}

namespace game {

class SnakeConfig;
class SnakeModel;

class SnakePhysics {
public:
    static constexpr const char* SNAKE_PART_NAME = "SnakePart";

    SnakePhysics(SnakeModel& model, const SnakeConfig& config, platform::Node& snake);
    SnakePhysics(const SnakePhysics&) = delete;
    SnakePhysics& operator=(const SnakePhysics&) = delete;

    // Matches the part count to the node count (on every OnNodesCountChanged).
    void Refresh(int currentNodesCount);
    // Every frame, in this order, right after the model's Simulate.
    void RefreshPartPositions();
    void RefreshCollidersScale();
    // Removes every part; afterwards the body has no collision boxes.
    void RemoveAllParts();
    void Dispose() { RemoveAllParts(); }

    const std::vector<platform::Node*>& SnakeParts() const { return _snakeParts; }

private:
    void DestroyPart(platform::Node* part);

    platform::Node& _transform;
    SnakeModel& _snakeModel;
    std::vector<platform::Node*> _snakeParts;
    const SnakeConfig& _config;
    int _partLayer;
};

}  // namespace game
