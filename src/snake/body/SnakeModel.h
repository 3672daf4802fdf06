#pragma once
// The node chain of one snake. The head (node 0) is moved by the movement code; every other
// node is pulled along behind its predecessor at a fixed spacing, so the body follows the
// head's path without a recorded trail. The model also changes the node count over time
// (gradually, at once, or in step with a bulge travelling down the body), sets each node's
// thickness, runs the wiggle, and cuts the chain when the snake is sliced.
//
// Main thread only. Readers (physics, view, mesh builder) read the nodes after Simulate.
// A body at rest (BodyRest) is not simulated again until something about it changes.
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Event.h"
#include "snake/body/BodyRest.h"
#include "snake/body/IDistanceResolver.h"
#include "snake/body/IMovementApplier.h"
#include "snake/body/INodePositionEffect.h"
#include "snake/body/INodesScaleEffect.h"
#include "snake/body/ISnakeModel.h"
#include "snake/body/SnakeConfig.h"
#include "snake/body/SnakeMovementType.h"

namespace platform {
class Node;
}

namespace game {

class SnakeModel;

// The inner applier and resolver a movement type installs.
struct SnakeMovementParts {
    std::unique_ptr<IMovementApplier> applier;
    std::unique_ptr<IDistanceResolver> resolver;
};
using SnakeMovementFactory = SnakeMovementParts (*)(SnakeModel& model, const SnakeConfig& config);

class SnakeModel final : public ISnakeModel {
public:
    // Makes every gradual change complete within one frame once ForceAddNodes was called.
    static constexpr std::int64_t FORCE_ADD_NODES_SPEED = 10000000000;

    // The root is read for its position, forward and right axes; both it and the config must
    // outlive the model.
    SnakeModel(const platform::Node& snake, const SnakeConfig& config);
    ~SnakeModel() override;
    SnakeModel(const SnakeModel&) = delete;
    SnakeModel& operator=(const SnakeModel&) = delete;

    // Raised with the new node count whenever nodes are generated, added or removed at once.
    platform::Event<int> OnNodesCountChanged;
    // Pending gradual change: positive nodes to add, negative nodes to remove.
    int NodesToChange = 0;

    SnakeNodeList& Nodes() override { return _nodes; }
    const SnakeNodeList& Nodes() const { return _nodes; }
    // The head's direction of travel.
    glm::vec3 Direction() const;
    float Length() const { return _length; }
    // Node count including the pending gradual change.
    int NodesCount() const { return static_cast<int>(_nodes.size()) + NodesToChange; }
    float NodeScaleMultiplier() const { return _nodeScaleMultiplier; }
    int MaxNodesCount() const { return _maxNodesCount; }

    // Generates the starting nodes at the root's position and adds the wiggle.
    void Initialize() override;
    // Moves the anchor node through the inner applier.
    void ApplyMovement(const glm::vec3& newPosition);
    // One frame: node count, spacing, length, thickness, bound growth, bulges, wiggle.
    void Simulate(float deltaTime) override;
    // Installs a new applier and resolver for the type (the push type keeps the current ones).
    // Throws InvalidOperationError for a tail-anchored type whose factory is not registered.
    void SetMovement(SnakeMovementType type);
    // The tail-anchored pairs (suction, backward push) are registered here once, before any
    // snake switches to them, by RegisterReversedMovements (snake/body/ReversedMovements.h),
    // which the composition root calls; a null factory removes a registration.
    static void RegisterMovement(SnakeMovementType type, SnakeMovementFactory factory);
    static bool IsMovementRegistered(SnakeMovementType type);

    // putToQueue: wait for the next thickness effect; else at once, or gradually if delayed.
    void AddNodes(bool isDelayed, int count, bool putToQueue);
    // Appends at the tail at once, up to the node cap.
    void AddNodesFromEnd(int count);
    void RemoveNodes(bool isDelayed, int count);
    // A removal of the whole body or more keeps the head and the tail.
    void RemoveNodes(int startIndex, int count);
    void RemoveNodesFromTheEnd(int count);
    // Cuts everything from the index to the tail; a negative index means no node.
    void StartSlicing(int startSliceNodeIndex);
    // The first node not ahead of the object, clamped to the body; -1 for no object or nodes.
    int FindPartIndex(const platform::Node* other) const;

    // Binds one queued growth count to the effect, unless its key already has one.
    void AddNodesScaleEffect(std::shared_ptr<INodesScaleEffect> effect);
    void AddNodesPositionEffect(std::shared_ptr<INodePositionEffect> effect);
    void SetEffectsActive(bool isActive);
    void SetActivePositionEffects(bool isActive);
    // Width factor = clamp(first-level scale + newMultiplier, 0, max scale).
    void SetNodeScaleMultiplier(float newMultiplier);
    // Drops the gradual and effect-bound growth; queued counts and the accumulator stay.
    void RemoveAllEffectSyncNodes();
    void ForceAddNodes();
    glm::vec3 GetUpVector() const;
    // 0 at the head, 1 at the tail.
    float GetAbsoluteNodeLength(int nodeIndex) const;

    // Read-only views for the snake's other parts and for checks.
    const std::vector<std::shared_ptr<INodesScaleEffect>>& NodeScaleEffects() const {
        return _nodeScaleEffects;
    }
    const std::vector<std::shared_ptr<INodePositionEffect>>& NodePositionEffects() const {
        return _nodePositionEffects;
    }
    std::size_t DelayedNodesCount() const { return _delayedNodes.size(); }
    // Nodes still to add while the effect with that key runs; 0 when none are bound.
    int EffectSyncNodes(const NodesEffectKey& key) const;
    float NodesAccumulated() const { return _nodesAccumulated; }

private:
    void ResolveNodesToChange(float deltaTime);
    float CalculateGrowSpeed(const SnakeConfig::GrowSettings& settings) const;
    int ResolveAddNodes(float timeStep, float speed, int nodesToChange);
    int ResolveRemoveNodes(float timeStep, float speed, int nodesToChange);
    void NormalizeLinks(float deltaTime);
    void NormalizeThickness(float deltaTime);
    void ResolveEffectSyncNodes(float deltaTime);
    void ApplyScaleEffects(float deltaTime);
    void ApplyPositionEffects();
    // NodeLength / Length, 0 while the body has no length (a single node).
    float RelativePosition(const SnakeNode& node) const;
    // Moves the nodes [first, last) that nobody else holds to the spares, leaving nulls that
    // the caller erases.
    void KeepSpares(std::int64_t first, std::int64_t last);
    // Index into _effectsNodesSync, or -1.
    int FindSync(const NodesEffectKey& key) const;
    // GetNodeScale(i / n) for every node i of the n there are now. Rebuilt only when the count
    // or the config's curve changed since the last call: most frames change neither.
    const std::vector<float>& ThicknessProfile();
    // False when Simulate reads more than the nodes and the settings BodyRest records (growth
    // pending, thickness effects, another resolver, many position effects).
    bool RestSettings(float deltaTime, BodyRest::Settings& settings) const;
    void RunSimulation(float deltaTime);

    std::vector<std::shared_ptr<INodePositionEffect>> _nodePositionEffects;
    std::vector<std::shared_ptr<INodesScaleEffect>> _nodeScaleEffects;
    std::deque<int> _delayedNodes;
    // Effect key → nodes still to add while that effect runs. A handful of entries at most,
    // so a flat list beats a hash map and lookups allocate nothing.
    std::vector<std::pair<NodesEffectKey, int>> _effectsNodesSync;
    const platform::Node& _transform;
    const SnakeConfig& _config;
    float _defaultScale;
    int _maxNodesCount;
    // The applier and resolver of each movement type, made once by its registered factory
    // (at construction for the types registered then) and made again only when the factory
    // changes; the ones in force point into this.
    struct CachedMovement {
        SnakeMovementFactory factory = nullptr;
        SnakeMovementParts parts;
    };
    CachedMovement& MovementFor(SnakeMovementType type, SnakeMovementFactory factory);
    std::array<CachedMovement, 4> _movements;
    IDistanceResolver* _distanceResolver = nullptr;
    IMovementApplier* _movementApplier = nullptr;
    SnakeNodeList _nodes;
    // Nodes no one else holds any more, kept for the next growth: made up front to the most
    // the body can have, so growing and shrinking in play allocates nothing.
    SnakeNodeList _spareNodes;
    std::vector<float> _thicknessProfile;
    platform::Curve _thicknessCurve;
    BodyRest _rest;
    float _length = 0.0f;
    float _nodesAccumulated = 0.0f;
    float _nodeScaleMultiplier = 1.0f;
    float FinishMultiplier = 1.0f;
};

}  // namespace game
