/*
 * Keeps the snake's body as a list of nodes, head first, and advances it one time step at a time.
 * The constructor picks the base movement and Initialize makes the nodes; until then growth and
 * removal find an empty body and change nothing. Each simulated step settles the node count,
 * spacing, length and thickness in that order, then lets the effects act on the result. Requests
 * to grow or shrink mostly land in NodesToChange or in counts bound to scale effects, and both are
 * worked off through the one fraction in _nodesAccumulated. Movement types plug in through a table
 * of factories shared by all models, while each model caches the parts made for it.
 */
#include "snake/body/SnakeModel.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <stdexcept>

#include "platform/core/Errors.h"
#include "platform/core/MathHelper.h"
#include "platform/core/Node.h"
#include "platform/core/SaturatingMath.h"
#include "snake/body/ForwardDistanceResolver.h"
#include "snake/body/MovementApplier.h"
#include "snake/body/WigglingPositionEffect.h"

namespace game {

namespace {

SnakeMovementParts BaseMovementParts(SnakeModel& model, const SnakeConfig& config) {
    return {std::make_unique<MovementApplier>(model),
            std::make_unique<ForwardDistanceResolver>(model, config.NodesDistance())};
}

// A function-local static exists from its first use, so a registration made during static
// initialization finds the table ready. A null slot means that nothing is registered for that
// type.
std::array<SnakeMovementFactory, 4>& MovementFactories() {
    static std::array<SnakeMovementFactory, 4> factories{BaseMovementParts, nullptr, nullptr,
                                                         nullptr};
    return factories;
}

std::size_t FactoryIndex(SnakeMovementType type) {
    // A negative value wraps to a huge index here, so the single comparison below rejects both
    // ends of the range.
    auto index = static_cast<std::size_t>(type);
    if (index >= MovementFactories().size()) {
        throw std::invalid_argument(
            fmt::format("unknown snake movement type {}", static_cast<int>(type)));
    }
    return index;
}

// The thickness effects and bound-growth entries a snake has at once are few; room for them up
// front keeps eating and gates from allocating in the middle of a run.
constexpr std::size_t EFFECTS_CAPACITY = 16;

}  // namespace

SnakeModel::SnakeModel(const platform::Node& snake, const SnakeConfig& config)
    : _transform(snake),
      _config(config),
      _defaultScale(config.ScaleForTheFirstLevel()),
      _maxNodesCount(config.MaxNodesCount()) {
    _nodeScaleEffects.reserve(EFFECTS_CAPACITY);
    _nodePositionEffects.reserve(4);
    _effectsNodesSync.reserve(EFFECTS_CAPACITY);
    // The registered movements' parts are made now, so switching to one in play (a push, a
    // suction) makes nothing. One whose factory fails is left to fail where it is used.
    for (SnakeMovementType type :
         {SnakeMovementType::SuctionSnakeMovement, SnakeMovementType::BackwardPushSnakeMovement}) {
        if (SnakeMovementFactory factory = MovementFactories()[FactoryIndex(type)]) {
            try {
                // The factory receives this model while its constructor is still running and the
                // body has no nodes, so the parts may keep the reference but can't count on a head
                // yet.
                MovementFor(type, factory);
            } catch (const std::exception&) {
                _movements[FactoryIndex(type)] = CachedMovement{};
            }
        }
    }
    // Sets both the applier and the resolver pointer, which ApplyMovement and RunSimulation use
    // without a null check.
    SetMovement(SnakeMovementType::BaseSnakeMovement);
}

SnakeModel::~SnakeModel() = default;

glm::vec3 SnakeModel::Direction() const {
    return _nodes.empty() ? _transform.Forward() : _nodes.front()->Direction;
}

// Lays the nodes out along negative world z from the transform's position, whatever the forward
// direction is. With spacing 0.5 and 4 nodes they sit 0, 0.5, 1 and 1.5 behind the head.
void SnakeModel::Initialize() {
    const glm::vec3 p = _transform.Position();
    const glm::vec3 forward = _transform.Forward();
    const float spacing = _config.NodesDistance();
    // A base length shorter than one spacing still gives the snake its head: everything that
    // moves or reads the body needs node 0.
    const int n = std::max(_config.InitNodesCount(), 1);

    SnakeNodeList nodes;
    nodes.reserve(static_cast<std::size_t>(n));
    // One spacing more than the last node's NodeLength: 4 nodes at spacing 0.5 give a length of 2,
    // so the tail's relative position is 1.5 / 2 = 0.75, not 1.
    _length = spacing * static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
        auto node =
            std::make_shared<SnakeNode>(p - glm::vec3(0.0f, 0.0f, spacing * static_cast<float>(i)));
        node->Direction = forward;
        node->NodeLength = spacing * static_cast<float>(i);
        node->NodeScale = _config.GetNodeScale(static_cast<float>(i) / static_cast<float>(n));
        nodes.push_back(std::move(node));
    }
    _nodes = std::move(nodes);
    _thicknessCurve = _config.BodyNodeScaleCurve();
    // A configuration with an absurd length does not get a matching heap of nodes up front;
    // such a body simply allocates past this many.
    constexpr int MOST_NODES_MADE_UP_FRONT = 4096;
    const int most = std::min(_maxNodesCount, MOST_NODES_MADE_UP_FRONT);
    _thicknessProfile.reserve(static_cast<std::size_t>(std::max(most, n)));
    _rest.Reserve(static_cast<std::size_t>(std::max(most, n)));
    if (most > n) {
        _nodes.reserve(static_cast<std::size_t>(most));
        // Room for the whole prepared body, not just for the spares made now, because KeepSpares
        // takes nodes back only while this capacity lasts.
        _spareNodes.reserve(static_cast<std::size_t>(most));
        // Live and spare nodes together come to the prepared size: 10 live nodes with a limit of
        // 200 get 190 spares.
        while (static_cast<int>(_spareNodes.size()) + n < most)
            _spareNodes.push_back(std::make_shared<SnakeNode>(glm::vec3(0.0f)));
    }
    OnNodesCountChanged.Invoke(n);

    AddNodesPositionEffect(std::make_shared<WigglingPositionEffect>(
        _config.WigglingFrequency(), _config.WigglingAmplitude(), _config.WigglingDampingCurve()));
}

void SnakeModel::ApplyMovement(const glm::vec3& newPosition) {
    _movementApplier->ApplyMovement(newPosition);
}

// Skips the whole run when the body is known to be at rest. Only a state that RestSettings can
// describe qualifies; in any other state the full simulation runs.
void SnakeModel::Simulate(float deltaTime) {
    BodyRest::Settings settings;
    if (!RestSettings(deltaTime, settings)) {
        // This run changes the body without the tracker seeing it, so what it recorded earlier
        // can't be compared with later frames.
        _rest.Forget();
        RunSimulation(deltaTime);
        return;
    }
    const BodyRest::State before = _rest.Check(_nodes, settings, _length);
    if (before == BodyRest::State::Settled)
        return;
    // Copied before the run, because the simulation may move the nodes and AfterRun needs the
    // position the head started from.
    const glm::vec3 head = _nodes.front()->Position;
    RunSimulation(deltaTime);
    _rest.AfterRun(_nodes, settings, _length, before, head);
}

// Returns false while anything is pending that changes the body by itself: owed nodes, scale
// effects or growth bound to them. It also does so for a movement other than the base one,
// recognised by its cached resolver, and for a changed thickness curve. ThicknessProfile stores
// the new curve during the next run, after which the curve test passes again.
bool SnakeModel::RestSettings(float deltaTime, BodyRest::Settings& settings) const {
    if (_nodes.empty() || NodesToChange != 0 || !_nodeScaleEffects.empty() ||
        !_effectsNodesSync.empty() || _nodePositionEffects.size() > BodyRest::MOST_EFFECTS ||
        _distanceResolver !=
            _movements[static_cast<std::size_t>(SnakeMovementType::BaseSnakeMovement)]
                .parts.resolver.get() ||
        !(_thicknessCurve == _config.BodyNodeScaleCurve()))
        return false;
    settings.deltaTime = deltaTime;
    settings.scaleMultiplier = _nodeScaleMultiplier;
    settings.linksDuration = _config.NodeDistanceNormalizationDuration();
    settings.thicknessDuration = _config.BodyNormalizationDuration();
    settings.resolver = _distanceResolver;
    settings.effectCount = _nodePositionEffects.size();
    // The effects array has a fixed size; the MOST_EFFECTS test above keeps this loop inside it.
    for (std::size_t i = 0; i < settings.effectCount; ++i) {
        settings.effects[i] = _nodePositionEffects[i].get();
        settings.effectsActive[i] = _nodePositionEffects[i]->IsActive();
    }
    return true;
}

// The order matters. The length must be fresh before the effect steps, which turn it into growth
// speed and relative positions. Scale effects must come after both growth steps, since
// AddNodesFromEnd resets EffectNodeScale to 1 on the whole body and the swelling would otherwise
// vanish for a frame.
void SnakeModel::RunSimulation(float deltaTime) {
    ResolveNodesToChange(deltaTime);
    NormalizeLinks(deltaTime);
    _length = _distanceResolver->ResolveDistance();
    NormalizeThickness(deltaTime);
    ResolveEffectSyncNodes(deltaTime);
    ApplyScaleEffects(deltaTime);
    ApplyPositionEffects();
}

void SnakeModel::SetMovement(SnakeMovementType type) {
    // This type has no parts of its own: the current applier and resolver stay in use, and
    // IsMovementRegistered reports it as available.
    if (type == SnakeMovementType::PushSnakeMovement)
        return;
    SnakeMovementFactory factory = MovementFactories()[FactoryIndex(type)];
    if (factory == nullptr) {
        throw platform::InvalidOperationError(
            fmt::format("no applier and resolver are registered for snake movement type {}",
                        static_cast<int>(type)));
    }
    // Fetched before either pointer changes, so a factory that throws leaves the current movement
    // selected.
    CachedMovement& movement = MovementFor(type, factory);
    // Plain pointers into the cache, which owns the parts. Switching away doesn't destroy them, so
    // they come back with the state they had.
    _movementApplier = movement.parts.applier.get();
    _distanceResolver = movement.parts.resolver.get();
}

SnakeModel::CachedMovement& SnakeModel::MovementFor(SnakeMovementType type,
                                                    SnakeMovementFactory factory) {
    CachedMovement& cached = _movements[FactoryIndex(type)];
    // Comparing the factory makes a newly registered one take effect at the next switch, even in a
    // model that already holds parts for this type.
    if (cached.factory == factory && cached.parts.applier && cached.parts.resolver)
        return cached;
    SnakeMovementParts parts = factory(*this, _config);
    // Checked before anything is stored, so a failing factory leaves the cached entry as it was.
    if (!parts.applier || !parts.resolver) {
        throw platform::InvalidOperationError(
            fmt::format("the factory for snake movement type {} gave no applier or no resolver",
                        static_cast<int>(type)));
    }
    cached.factory = factory;
    cached.parts = std::move(parts);
    return cached;
}

void SnakeModel::RegisterMovement(SnakeMovementType type, SnakeMovementFactory factory) {
    if (type != SnakeMovementType::SuctionSnakeMovement &&
        type != SnakeMovementType::BackwardPushSnakeMovement) {
        throw std::invalid_argument(
            fmt::format("only the tail-anchored movements are registered, not type {}",
                        static_cast<int>(type)));
    }
    // Applies to every model in the process. Passing null removes the registration, and
    // SetMovement then throws for this type.
    MovementFactories()[FactoryIndex(type)] = factory;
}

bool SnakeModel::IsMovementRegistered(SnakeMovementType type) {
    return type == SnakeMovementType::PushSnakeMovement ||
           MovementFactories()[FactoryIndex(type)] != nullptr;
}

// --- node count ---

void SnakeModel::ResolveNodesToChange(float deltaTime) {
    if (NodesToChange == 0)
        return;
    if (NodesToChange > 0) {
        float speed = CalculateGrowSpeed(_config.GrowSpeedSettings());
        NodesToChange = ResolveAddNodes(deltaTime, speed, NodesToChange);
    } else {
        float speed = CalculateGrowSpeed(_config.ReductionSpeedSettings());
        NodesToChange = ResolveRemoveNodes(deltaTime, speed, NodesToChange);
    }
}

float SnakeModel::CalculateGrowSpeed(const SnakeConfig::GrowSettings& settings) const {
    // Removals are owed as a negative count, so the magnitude is used. The speed is worked out
    // again each step and follows the backlog as it shrinks.
    const float pending = static_cast<float>(std::abs(NodesToChange));
    return platform::MathHelper::Remap(settings.minNodesCount, settings.maxNodesCount,
                                       settings.minSpeed, settings.maxSpeed, pending);
}

// Turns a speed into whole nodes and carries the fraction over to later calls. With speed 10,
// spacing 0.5, a step of 0.02 and a multiplier of 1, each call adds 0.4: the third reaches 1.2,
// appends one node and keeps 0.2. Returns what is still owed.
int SnakeModel::ResolveAddNodes(float timeStep, float speed, int nodesToChange) {
    _nodesAccumulated += FinishMultiplier * speed * timeStep / _config.NodesDistance();
    // The upper bound stops a long step from adding more nodes than are owed; the lower one drops
    // a remainder left negative by removal.
    _nodesAccumulated = platform::Clamp(_nodesAccumulated, 0.0f, static_cast<float>(nodesToChange));
    if (_nodesAccumulated < 1.0f)
        return nodesToChange;
    const int added = static_cast<int>(std::floor(_nodesAccumulated));
    _nodesAccumulated -= static_cast<float>(added);
    AddNodesFromEnd(added);
    // Counts the nodes asked for, not those that fitted, so growth owed at the node limit runs out
    // instead of waiting for room.
    return std::max(nodesToChange - added, 0);
}

// Mirror of ResolveAddNodes with both the debt and the accumulator negative. At -2.3 with -5 owed,
// two nodes go, -0.3 is carried over and -3 is returned.
int SnakeModel::ResolveRemoveNodes(float timeStep, float speed, int nodesToChange) {
    _nodesAccumulated -= FinishMultiplier * speed * timeStep / _config.NodesDistance();
    _nodesAccumulated = platform::Clamp(_nodesAccumulated, static_cast<float>(nodesToChange), 0.0f);
    if (_nodesAccumulated > -1.0f)
        return nodesToChange;
    const int removed = static_cast<int>(std::floor(-_nodesAccumulated));
    _nodesAccumulated += static_cast<float>(removed);
    RemoveNodesFromTheEnd(removed);
    return std::min(nodesToChange + removed, 0);
}

// The queue flag wins over the delay flag. A queued count waits until AddNodesScaleEffect binds it
// to an effect, a delayed one is spread over the following steps, and the rest is added at once.
void SnakeModel::AddNodes(bool isDelayed, int count, bool putToQueue) {
    if (putToQueue) {
        _delayedNodes.push_back(count);
    } else if (!isDelayed) {
        AddNodesFromEnd(count);
    } else {
        NodesToChange = platform::SaturatingAdd(NodesToChange, count);
    }
}

void SnakeModel::AddNodesFromEnd(int count) {
    if (_nodes.empty())
        return;
    // Computed in 64 bits so that adding a very large count can't overflow. With 95 nodes and a
    // limit of 100, a request for 10 becomes 5.
    const auto current = static_cast<std::int64_t>(_nodes.size());
    std::int64_t allowed = count;
    if (current + count > _maxNodesCount)
        allowed = _maxNodesCount - current;
    if (allowed <= 0)
        return;

    const glm::vec3 f = _transform.Forward();
    const float spacing = _config.NodesDistance();
    for (std::int64_t k = 0; k < allowed; ++k) {
        std::shared_ptr<SnakeNode> node;
        // Measured from the current last node, which changes with every pass, so the new nodes
        // line up one spacing apart.
        const glm::vec3 position = _nodes.back()->Position - f * spacing;
        if (_spareNodes.empty()) {
            node = std::make_shared<SnakeNode>(position);
        } else {
            // A spare still holds the values of its former place in the body; assigning a fresh
            // SnakeNode over it clears them.
            node = std::move(_spareNodes.back());
            _spareNodes.pop_back();
            *node = SnakeNode(position);
        }
        node->DistanceScale = 1.0f;
        node->Direction = -f;
        _nodes.push_back(std::move(node));
    }
    const auto n = static_cast<float>(_nodes.size());
    // Every node is rescaled, not just the new ones, because its place on the curve depends on the
    // count: node 5 moves from 5/10 = 0.5 to 5/20 = 0.25 when 10 nodes become 20.
    for (std::size_t i = 0; i < _nodes.size(); ++i) {
        SnakeNode& node = *_nodes[i];
        node.EffectNodeScale = 1.0f;
        node.NodeScale = _config.GetNodeScale(static_cast<float>(i) / n) * _nodeScaleMultiplier;
    }
    OnNodesCountChanged.Invoke(static_cast<int>(_nodes.size()));
}

void SnakeModel::RemoveNodes(bool isDelayed, int count) {
    if (!isDelayed) {
        RemoveNodes(static_cast<int>(_nodes.size()) - count, count);
    } else {
        NodesToChange -= count;
    }
}

// A count below the body size removes the part of the range that exists: from 8, 5 nodes of a
// 10-node body means nodes 8 and 9. A count of the whole body or more ignores the start index and
// keeps the first and last node.
void SnakeModel::RemoveNodes(int startIndex, int count) {
    if (count <= 0 || _nodes.empty())
        return;
    const auto n = static_cast<std::int64_t>(_nodes.size());
    if (count < n) {
        // A range reaching past either end removes only the nodes it covers.
        const std::int64_t first = std::max<std::int64_t>(startIndex, 0);
        const std::int64_t last = std::min<std::int64_t>(std::int64_t{startIndex} + count, n);
        if (first < last) {
            // KeepSpares leaves null pointers in the range, so the erase has to follow before
            // anything walks the list.
            KeepSpares(first, last);
            _nodes.erase(_nodes.begin() + first, _nodes.begin() + last);
        }
    } else if (n > 2) {
        KeepSpares(1, n - 1);
        _nodes.erase(_nodes.begin() + 1, _nodes.end() - 1);
    }
    // Raised even when the range covered nothing, so handlers can't take it as proof of a change.
    OnNodesCountChanged.Invoke(static_cast<int>(_nodes.size()));
}

void SnakeModel::KeepSpares(std::int64_t first, std::int64_t last) {
    for (std::int64_t i = first; i < last; ++i) {
        // A use count of 1 means that only the list holds the node. One that is also held
        // elsewhere must not be recycled, or its holder would see it turn into another part of the
        // body.
        std::shared_ptr<SnakeNode>& node = _nodes[static_cast<std::size_t>(i)];
        // Capacity reserved up front: keeping a spare never allocates.
        if (node.use_count() == 1 && _spareNodes.size() < _spareNodes.capacity())
            _spareNodes.push_back(std::move(node));
    }
}

void SnakeModel::RemoveNodesFromTheEnd(int count) {
    RemoveNodes(static_cast<int>(_nodes.size()) - count, count);
}

// Cuts off everything from the index to the tail. Of 10 nodes, index 4 leaves 4, while index 0
// asks for all 10 and so leaves the first and last.
void SnakeModel::StartSlicing(int startSliceNodeIndex) {
    if (startSliceNodeIndex < 0)
        return;
    const int n = static_cast<int>(_nodes.size());
    if (startSliceNodeIndex < n)
        RemoveNodes(startSliceNodeIndex, n - startSliceNodeIndex);
}

// Relies on z falling from head to tail and returns the first node not ahead of the object. For
// nodes at z 10, 9 and 8, an object at 8.5 gives index 2; one behind the tail gives the last
// index.
int SnakeModel::FindPartIndex(const platform::Node* other) const {
    if (other == nullptr)
        return -1;
    const float z = other->Position().z;
    const int n = static_cast<int>(_nodes.size());
    int i = 0;
    while (i < n && _nodes[static_cast<std::size_t>(i)]->Position.z > z)
        ++i;
    return platform::Clamp(i, 0, n - 1);
}

// --- spacing and thickness ---

void SnakeModel::NormalizeLinks(float deltaTime) {
    // A link at 0 takes the configured duration to open fully: 0.5 seconds at steps of 0.02 is
    // 0.04 per step, about 25 steps.
    const float step = deltaTime / _config.NodeDistanceNormalizationDuration();
    for (auto& node : _nodes) {
        // The exact comparison works because the clamp ends on exactly 1. A scale above 1 drops to
        // 1 in a single step.
        if (node->DistanceScale != 1.0f) {
            node->DistanceScale = platform::Clamp(node->DistanceScale + step, 0.0f, 1.0f);
        }
    }
}

// The values depend only on the node count and the curve, so they are evaluated again only when
// one of these changes.
const std::vector<float>& SnakeModel::ThicknessProfile() {
    const platform::Curve& curve = _config.BodyNodeScaleCurve();
    if (_thicknessProfile.size() == _nodes.size() && _thicknessCurve == curve)
        return _thicknessProfile;
    if (!(_thicknessCurve == curve))
        _thicknessCurve = curve;
    const auto n = static_cast<float>(_nodes.size());
    _thicknessProfile.resize(_nodes.size());
    for (std::size_t i = 0; i < _nodes.size(); ++i)
        _thicknessProfile[i] = curve.Evaluate(static_cast<float>(i) / n);
    return _thicknessProfile;
}

void SnakeModel::NormalizeThickness(float deltaTime) {
    const std::vector<float>& profile = ThicknessProfile();
    const float step = deltaTime / _config.BodyNormalizationDuration();
    for (std::size_t i = 0; i < _nodes.size(); ++i) {
        SnakeNode& node = *_nodes[i];
        const float target = profile[i] * _nodeScaleMultiplier;
        // Snapping within one step keeps the scale from swinging around its target. From 0.5
        // towards 1.0 with a step of 0.2 it goes 0.7, 0.9, 1.0.
        if (std::abs(target - node.NodeScale) < step) {
            node.NodeScale = target;
        } else {
            node.NodeScale += step * platform::Sign(target - node.NodeScale);
        }
    }
}

// --- effects ---

int SnakeModel::FindSync(const NodesEffectKey& key) const {
    for (std::size_t i = 0; i < _effectsNodesSync.size(); ++i) {
        if (_effectsNodesSync[i].first == key)
            return static_cast<int>(i);
    }
    return -1;
}

int SnakeModel::EffectSyncNodes(const NodesEffectKey& key) const {
    int index = FindSync(key);
    return index < 0 ? 0 : _effectsNodesSync[static_cast<std::size_t>(index)].second;
}

void SnakeModel::AddNodesScaleEffect(std::shared_ptr<INodesScaleEffect> effect) {
    if (!effect)
        return;
    const NodesEffectKey key = effect->EffectKey();
    _nodeScaleEffects.push_back(std::move(effect));
    // A key that already has growth bound to it takes nothing, and the queued count stays for a
    // later effect with a free key.
    if (!_delayedNodes.empty() && FindSync(key) < 0) {
        const int count = _delayedNodes.front();
        _delayedNodes.pop_front();
        _effectsNodesSync.emplace_back(key, count);
    }
}

void SnakeModel::AddNodesPositionEffect(std::shared_ptr<INodePositionEffect> effect) {
    if (effect)
        _nodePositionEffects.push_back(std::move(effect));
}

void SnakeModel::ResolveEffectSyncNodes(float deltaTime) {
    // Indexed loops: adding nodes raises OnNodesCountChanged, whose handlers may add effects
    // or drop the bound growth.
    for (std::size_t e = 0; e < _nodeScaleEffects.size(); ++e) {
        INodesScaleEffect* effect = _nodeScaleEffects[e].get();
        // Bound growth waits until its effect's position is no longer negative.
        if (effect->Position() < 0.0f)
            continue;
        const NodesEffectKey key = effect->EffectKey();
        int index = FindSync(key);
        if (index < 0)
            continue;
        // ResolveAddNodes divides by the node spacing and so expects a distance per second, hence
        // the effect's speed is multiplied by the body length.
        const int remaining =
            ResolveAddNodes(deltaTime, effect->Speed() * _length,
                            _effectsNodesSync[static_cast<std::size_t>(index)].second);
        // Adding nodes raises an event whose handlers may have removed or shifted the entries, so
        // the earlier index can't be reused.
        index = FindSync(key);
        if (index < 0)
            continue;
        if (remaining <= 0) {
            _effectsNodesSync.erase(_effectsNodesSync.begin() + index);
        } else {
            _effectsNodesSync[static_cast<std::size_t>(index)].second = remaining;
        }
    }
}

void SnakeModel::ApplyScaleEffects(float deltaTime) {
    if (_nodeScaleEffects.empty())
        return;
    for (auto& nodePtr : _nodes) {
        SnakeNode& node = *nodePtr;
        const float r = RelativePosition(node);
        // Overlapping effects don't add up; the largest wins, so 1.2 and 1.5 on the same node give
        // 1.5.
        float largest = _nodeScaleEffects.front()->GetEffectScale(r);
        for (std::size_t e = 1; e < _nodeScaleEffects.size(); ++e) {
            largest = std::max(largest, _nodeScaleEffects[e]->GetEffectScale(r));
        }
        node.EffectNodeScale = largest;
    }

    // Closes the gaps left by finished effects in one pass and keeps the others in order; the
    // resize below drops the emptied tail.
    std::size_t kept = 0;
    for (std::size_t e = 0; e < _nodeScaleEffects.size(); ++e) {
        std::shared_ptr<INodesScaleEffect>& effect = _nodeScaleEffects[e];
        if (effect->IsComplete()) {
            // An identity key dies with its effect: growth still bound to it can never be
            // resolved again, and a later effect must not inherit it.
            const NodesEffectKey key = effect->EffectKey();
            // Growth under a key without an identity is kept, since a later effect with an equal
            // key can still resolve it.
            if (key.identity != nullptr) {
                const int index = FindSync(key);
                if (index >= 0)
                    _effectsNodesSync.erase(_effectsNodesSync.begin() + index);
            }
            effect.reset();
            continue;
        }
        // Time advances after the nodes were scaled, so an effect that completes here is applied
        // once more on the next run before it is removed.
        effect->UpdateTime(deltaTime);
        if (kept != e)
            _nodeScaleEffects[kept] = std::move(effect);
        ++kept;
    }
    _nodeScaleEffects.resize(kept);
}

void SnakeModel::ApplyPositionEffects() {
    const std::size_t n = _nodes.size();
    if (n < 2)
        return;
    for (std::size_t e = 0; e < _nodePositionEffects.size(); ++e)
        _nodePositionEffects[e]->ApplyToNodes(_nodes, _length);
}

float SnakeModel::RelativePosition(const SnakeNode& node) const {
    // A body without length puts every node at 0 rather than dividing by zero.
    return _length > 0.0f ? node.NodeLength / _length : 0.0f;
}

// --- switches ---

void SnakeModel::SetEffectsActive(bool isActive) {
    for (auto& effect : _nodeScaleEffects)
        effect->SetActive(isActive);
    SetActivePositionEffects(isActive);
}

void SnakeModel::SetActivePositionEffects(bool isActive) {
    for (auto& effect : _nodePositionEffects)
        effect->SetIsActive(isActive);
}

void SnakeModel::SetNodeScaleMultiplier(float newMultiplier) {
    // The argument is added to the default scale, not multiplied by it: 1.0 and 0.5 give 1.5, up
    // to the configured maximum. NormalizeThickness eases existing nodes towards the result.
    _nodeScaleMultiplier =
        platform::Clamp(_defaultScale + newMultiplier, 0.0f, _config.MaxSnakeScale());
}

void SnakeModel::RemoveAllEffectSyncNodes() {
    // Drops owed removals as well as owed growth. Counts still queued in _delayedNodes remain for
    // later effects.
    NodesToChange = 0;
    _effectsNodesSync.clear();
}

void SnakeModel::ForceAddNodes() {
    // Speeds up removal as well as growth, as both multiply by it, and stays in force until
    // something else writes the field.
    FinishMultiplier = static_cast<float>(FORCE_ADD_NODES_SPEED);
}

glm::vec3 SnakeModel::GetUpVector() const {
    // The operand order sets the sign: direction (0, 0, 1) and right (1, 0, 0) give (0, 1, 0), and
    // swapping them would point down.
    return platform::Normalize(platform::Cross(Direction(), _transform.Right()));
}

float SnakeModel::GetAbsoluteNodeLength(int nodeIndex) const {
    // The result is a fraction of the body length, not a distance. An index outside the body,
    // negative ones included, makes at() throw std::out_of_range.
    return RelativePosition(*_nodes.at(static_cast<std::size_t>(nodeIndex)));
}

}  // namespace game
