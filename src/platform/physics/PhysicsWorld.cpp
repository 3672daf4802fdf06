#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/core/Node.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ShapeCasts.h"

namespace platform {
namespace {

Aabb SegmentBounds(const glm::vec3& a, const glm::vec3& b) {
    return {glm::min(a, b), glm::max(a, b)};
}

// Bounds that no entry touches: a sweep given these stops at once.
const Aabb kNothing{glm::vec3(PhysicsWorld::kInfinity), glm::vec3(-PhysicsWorld::kInfinity)};

// Unit direction and the clamped length of a cast; false when there is nothing to cast.
bool CastSetup(const glm::vec3& direction, float maxDistance, glm::vec3& unit, float& length) {
    float len = glm::length(direction);
    if (!(len > 0.0f) || !std::isfinite(len) || !(maxDistance >= 0.0f))
        return false;
    unit = direction / len;
    length = std::min(maxDistance, PhysicsWorld::kMaxDistance);
    return true;
}

void CheckLayer(int layer) {
    if (layer < 0 || layer >= Layers::Count) {
        throw std::invalid_argument("PhysicsWorld: layer " + std::to_string(layer) +
                                    " is not between 0 and 31");
    }
}

}  // namespace

PhysicsWorld::PhysicsWorld(Scene& scene) : _scene(scene) {
    std::fill(std::begin(_layerCollides), std::end(_layerCollides), 0xffffffffu);
    _stageToken = _scene.OnPhysicsStage.Subscribe([this] { Step(); });
}

PhysicsWorld::~PhysicsWorld() {
    _scene.OnPhysicsStage.Unsubscribe(&_stageToken);
    // The scene takes its nodes down before its modules, so this is only for colliders kept
    // alive some other way: they must not call back into a world that is gone.
    for (Proxy& p : _proxies) {
        if (p.collider)
            p.collider->_world = nullptr;
    }
}

// --- bookkeeping ---

void PhysicsWorld::ReserveHeadroom() {
    const std::size_t target = _proxies.size() + std::max(_proxies.size(), HEADROOM);
    _proxies.reserve(target);
    _freeSlots.reserve(target);
    _broadphase.Reserve(target, HEADROOM / 4);
    _contacts.Reserve(target);
    // A watched node moved twice in a frame (read between the moves) is listed twice; the two
    // lists trade places every step.
    _moved.reserve(2 * target);
    _scene.ReserveMovedNodes(2 * target);
}

void PhysicsWorld::Register(Collider& c) {
    if (c._world == this)
        return;
    if (c._world)
        c._world->Unregister(c);
    std::uint32_t slot;
    if (!_freeSlots.empty()) {
        slot = _freeSlots.back();
        _freeSlots.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(_proxies.size());
        _proxies.emplace_back();
    }
    Proxy& p = _proxies[slot];
    p.collider = &c;
    p.node = c.node();
    p.version = p.node->TransformVersion();
    p.matrix = p.node->LocalToWorld();
    p.shape = c.BuildShape(p.matrix);
    p.bounds = p.shape.Bounds();
    _broadphase.Insert(slot, p.bounds);
    Retag(slot);
    p.node->WatchTransform();
    c._world = this;
    c._id = ++_nextId;
    c._slot = slot;
    ++_count;
}

void PhysicsWorld::Unregister(Collider& c) {
    if (c._world != this)
        return;
    const std::uint32_t slot = c._slot;
    _broadphase.Remove(slot);
    _proxies[slot].node->UnwatchTransform();
    _proxies[slot] = Proxy{};
    _freeSlots.push_back(slot);
    --_count;
    c._world = nullptr;
    // Gone from the queries first, so the exit callbacks no longer find it.
    _contacts.Leaving(c);
}

void PhysicsWorld::Refresh(Collider& c) {
    if (c._world == this)
        Rebuild(c._slot, false);
}

void PhysicsWorld::Rebuild(std::uint32_t slot, bool moved) {
    Proxy& p = _proxies[slot];
    p.version = p.node->TransformVersion();
    const glm::mat4& m = p.node->LocalToWorld();
    // Bits, not values: a -0 where a 0 was could still change a shape's bits.
    if (moved && std::memcmp(&m, &p.matrix, sizeof m) == 0)
        return;
    p.matrix = m;
    p.shape = p.collider->BuildShape(m);
    p.bounds = p.shape.Bounds();
    _broadphase.Update(slot, p.bounds);
}

void PhysicsWorld::SyncTransforms() {
    if (Node::LatestTransformVersion() != _syncedVersion) {
        // Only nodes that moved since the last sync can hold a stale shape: every collider's
        // node is watched, and a watched node goes on the scene's list as it turns dirty.
        _scene.TakeMovedNodes(_moved);
        for (Node* n : _moved) {
            for (std::size_t i = 0; i < n->ComponentCount(); ++i) {
                Collider* c = n->ComponentAt(i)->AsCollider();
                if (c && c->_world == this && n->TransformVersion() != _proxies[c->_slot].version)
                    Rebuild(c->_slot, true);
            }
        }
        _moved.clear();
        // Reading the transforms computed them but handed out no new version.
        _syncedVersion = Node::LatestTransformVersion();
    }
    if (_tagsStale || _taggedLayers != Node::LayerChanges()) {
        for (std::uint32_t slot = 0; slot < _proxies.size(); ++slot) {
            if (_proxies[slot].collider)
                Retag(slot);
        }
        _taggedLayers = Node::LayerChanges();
        _tagsStale = false;
    }
    if (_broadphase.NeedsFinalize())
        _broadphase.Finalize();
}

bool PhysicsWorld::Accepts(const Proxy& p, QueryTriggerInteraction triggers) const {
    // The layer mask was applied by the broadphase.
    if (triggers == QueryTriggerInteraction::Ignore && p.collider->isTrigger)
        return false;
    return !p.collider->IsDestroyed();
}

// --- queries ---

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           RaycastHit& hit, LayerMask mask, QueryTriggerInteraction triggers) {
    glm::vec3 dir;
    float best;
    if (!CastSetup(direction, maxDistance, dir, best))
        return false;
    SyncTransforms();
    bool found = false;
    Aabb box = SegmentBounds(origin, origin + dir * best);
    _broadphase.Sweep(box, dir.z < 0.0f, mask.value, [&](std::uint32_t slot) {
        const Proxy& p = _proxies[slot];
        if (!Accepts(p, triggers))
            return;
        CastHit h;
        if (!RayCastShape(p.shape, origin, dir, best, h))
            return;
        if (found && h.distance >= best)
            return;
        found = true;
        best = h.distance;
        hit.point = h.point;
        hit.normal = h.normal;
        hit.distance = h.distance;
        hit.collider = p.collider;
        box = SegmentBounds(origin, origin + dir * best);
    });
    return found;
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           LayerMask mask, QueryTriggerInteraction triggers) {
    RaycastHit ignored;
    return Raycast(origin, direction, maxDistance, ignored, mask, triggers);
}

bool PhysicsWorld::BoxCast(const glm::vec3& center, const glm::vec3& halfExtents,
                           const glm::quat& orientation, const glm::vec3& direction,
                           RaycastHit& hit, float maxDistance, LayerMask mask,
                           QueryTriggerInteraction triggers) {
    glm::vec3 dir;
    float best;
    if (!CastSetup(direction, maxDistance, dir, best))
        return false;
    SyncTransforms();
    const WorldShape caster = WorldShape::Box(center, orientation, halfExtents);
    const Aabb start = caster.Bounds();
    bool found = false;
    const WorldShape* nearest = nullptr;
    CastHit bestHit;
    Aabb box = start.Union(start.Translated(dir * best));
    _broadphase.Sweep(box, dir.z < 0.0f, mask.value, [&](std::uint32_t slot) {
        const Proxy& p = _proxies[slot];
        if (!Accepts(p, triggers))
            return;
        CastHit h;
        if (!BoxCastShape(caster, dir, best, p.shape, h, false))
            return;
        if (found && h.distance >= best)
            return;
        found = true;
        best = h.distance;
        bestHit = h;
        nearest = &p.shape;
        hit.collider = p.collider;
        // Nothing can start nearer than an overlap at the start.
        box = best > 0.0f ? start.Union(start.Translated(dir * best)) : kNothing;
    });
    if (found) {
        BoxCastPoint(caster, dir, *nearest, bestHit);
        hit.point = bestHit.point;
        hit.normal = bestHit.normal;
        hit.distance = bestHit.distance;
    }
    return found;
}

int PhysicsWorld::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                             const glm::quat& orientation, Collider** results, int capacity,
                             LayerMask mask, QueryTriggerInteraction triggers) {
    if (capacity <= 0)
        return 0;
    if (!results)
        throw std::invalid_argument("PhysicsWorld::OverlapBox: null results buffer");
    SyncTransforms();
    const WorldShape query = WorldShape::Box(center, orientation, halfExtents);
    int count = 0;
    Aabb box = query.Bounds();
    _broadphase.Sweep(box, false, mask.value, [&](std::uint32_t slot) {
        const Proxy& p = _proxies[slot];
        if (!Accepts(p, triggers) || !Overlap(query, p.shape))
            return;
        results[count++] = p.collider;
        if (count == capacity)
            box = kNothing;
    });
    return count;
}

int PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, Collider** results,
                                int capacity, LayerMask mask, QueryTriggerInteraction triggers) {
    if (capacity <= 0)
        return 0;
    if (!results)
        throw std::invalid_argument("PhysicsWorld::OverlapSphere: null results buffer");
    SyncTransforms();
    const WorldShape query = WorldShape::Sphere(center, radius);
    int count = 0;
    Aabb box = query.Bounds();
    _broadphase.Sweep(box, false, mask.value, [&](std::uint32_t slot) {
        const Proxy& p = _proxies[slot];
        if (!Accepts(p, triggers) || !Overlap(query, p.shape))
            return;
        results[count++] = p.collider;
        if (count == capacity)
            box = kNothing;
    });
    return count;
}

glm::vec3 PhysicsWorld::ClosestPoint(const Collider& collider, const glm::vec3& point) const {
    return collider.ClosestPoint(point);
}

// --- contacts ---

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    CheckLayer(a);
    CheckLayer(b);
    if (collide) {
        _layerCollides[a] |= 1u << b;
        _layerCollides[b] |= 1u << a;
    } else {
        _layerCollides[a] &= ~(1u << b);
        _layerCollides[b] &= ~(1u << a);
    }
    _tagsStale = true;
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    CheckLayer(a);
    CheckLayer(b);
    return (_layerCollides[a] >> b) & 1u;
}

void PhysicsWorld::Step() {
    // A callback that steps the world again would report the same pass twice.
    if (_stepping)
        return;
    _stepping = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{_stepping};
    SyncTransforms();
    _contacts.BeginPass();
    FindPairs();
    _contacts.EndPass();
}

namespace {
// A pair tag: bit 0 set (takes part in pairs), the layer above.
constexpr int kLayerShift = 1;
}  // namespace

std::uint32_t PhysicsWorld::PairTag(const Proxy& p) const {
    const int layer = p.node->Layer();
    // Nodes on a layer outside 0..31 and layers that touch no layer (the road, holes) take
    // part in no pair.
    if (layer < 0 || layer >= Layers::Count || _layerCollides[layer] == 0)
        return Broadphase::NO_PAIRS;
    return 1u | (static_cast<std::uint32_t>(layer) << kLayerShift);
}

void PhysicsWorld::Retag(std::uint32_t slot) {
    const Proxy& p = _proxies[slot];
    const int layer = p.node->Layer();
    _broadphase.SetLayerBit(slot, layer >= 0 && layer < Layers::Count ? 1u << layer : 0u);
    _broadphase.SetTag(slot, PairTag(p));
}

void PhysicsWorld::FindPairs() {
    auto accepts = [this](std::uint32_t a, std::uint32_t b) {
        return ((_layerCollides[a >> kLayerShift] >> (b >> kLayerShift)) & 1u) != 0;
    };
    // The trigger flag is plain data anyone may change, and a collider being destroyed
    // touches nothing: both are read as they are, for the pairs whose bounds and layers meet.
    _broadphase.Pairs(accepts, [this](std::uint32_t first, std::uint32_t second) {
        const Proxy& p = _proxies[first];
        const Proxy& q = _proxies[second];
        if (!p.collider->isTrigger && !q.collider->isTrigger)
            return;
        if (p.node == q.node || p.collider->IsDestroyed() || q.collider->IsDestroyed())
            return;
        if (!Overlap(p.shape, q.shape))
            return;
        _contacts.Add(*p.collider, *q.collider);
    });
}

}  // namespace platform
