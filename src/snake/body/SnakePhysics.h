#pragma once
// The body as physics sees it: one child object per node (SnakePart_0, SnakePart_1, ...) on the
// "SnakePart" layer, every third one carrying a unit trigger box. Part i always belongs to node
// i: the model only appends at the tail and only cuts from an index to the tail, and parts
// are likewise only added or removed at the end. Removed parts are parked (switched off) and
// switched on again when the body regrows, so a body that grows and shrinks in play makes and
// frees no objects.
#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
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
    // Parts made at construction (up to the model's most nodes); a body past this makes more.
    static constexpr int MOST_PARTS_MADE_UP_FRONT = 4096;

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
    // Removes every part and frees the parked ones too.
    void Dispose();

    const std::vector<platform::Node*>& SnakeParts() const { return _snakeParts; }

    // Parts switched off, waiting for the body to regrow; the top one is the next part.
    const std::vector<platform::Node*>& SpareParts() const { return _spareParts; }

private:
    platform::Node* CreatePart(std::size_t index);
    void ParkPart(platform::Node* part);
    void DestroyPart(platform::Node* part);

    platform::Node& _transform;
    SnakeModel& _snakeModel;
    std::vector<platform::Node*> _snakeParts;
    std::vector<platform::Node*> _spareParts;
    const SnakeConfig& _config;
    int _partLayer;
    // The root's world-to-local matrix as of the root's transform version _toLocalVersion (0:
    // not made yet).
    glm::mat4 _toLocal{1.0f};
    std::uint64_t _toLocalVersion = 0;
};

}  // namespace game
