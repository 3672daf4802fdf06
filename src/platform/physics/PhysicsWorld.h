#pragma once
// The scene's physics: the registered colliders, the queries against them and the trigger
// contacts. Reached as scene.Module<PhysicsWorld>(); colliders register themselves while
// enabled on an active node.
//
// Queries see every registered collider whose node's layer is in the mask, trigger volumes
// unless told to ignore them, and not colliders being destroyed. They are exact for the world
// as it stands at the call: transforms changed since the last query are picked up first. While
// no transform anywhere has changed nothing is checked; after a change the first query rebuilds
// the colliders on the nodes that moved (each collider's node is watched, see
// Node::WatchTransform), never looking at the still ones.
// Directions need not be unit length; a zero direction finds nothing. Distances are clamped to
// kMaxDistance.
//
// Contacts: Step runs on the scene's physics stage, once a frame before Update; see
// TriggerContacts for what is reported when. Two colliders on the same node never touch (a
// compound shape does not touch itself), and a layer collision matrix (all layers touch by
// default) filters pairs by their nodes' layers. Contacts use no allocation once the buffers
// have grown to the scene's needs.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Layers.h"
#include "platform/core/Scene.h"
#include "platform/physics/Broadphase.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/TriggerContacts.h"
#include "platform/physics/WorldShape.h"

namespace platform {

class Collider;

class PhysicsWorld : public SceneModule {
public:
    static constexpr float kMaxDistance = 1.0e6f;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // --- queries ---
    // The nearest hit along the ray. A collider that holds the origin (inside or on its
    // surface) is not hit by it.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 RaycastHit& hit, LayerMask mask = LayerMask::All(),
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kInfinity,
                 LayerMask mask = LayerMask::All(),
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    // The nearest hit of a box (centre, half extents, orientation) swept along `direction`.
    // A collider the box overlaps where it starts is hit at distance 0 with the normal opposite
    // to the direction; among several such, the first found.
    bool BoxCast(const glm::vec3& center, const glm::vec3& halfExtents,
                 const glm::quat& orientation, const glm::vec3& direction, RaycastHit& hit,
                 float maxDistance = kInfinity, LayerMask mask = LayerMask::All(),
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    // The colliders touching the box, written to results[0 .. capacity). Returns how many were
    // written: at most capacity, so a full buffer may mean more were there. Slots past the
    // count are left as they were. Order: deterministic for a given world (by the colliders'
    // length along z in powers of two, then by position along z).
    int OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                   const glm::quat& orientation, Collider** results, int capacity,
                   LayerMask mask = LayerMask::All(),
                   QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    int OverlapSphere(const glm::vec3& center, float radius, Collider** results, int capacity,
                      LayerMask mask = LayerMask::All(),
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    // The collider's point nearest to `point`; `point` itself when inside. Any collider, also
    // one not registered.
    glm::vec3 ClosestPoint(const Collider& collider, const glm::vec3& point) const;

    // --- contacts ---
    // Whether colliders on these layers may touch (both ways). Changing it ends the touching
    // pairs it now forbids at the next Step.
    void SetLayerCollision(int layerA, int layerB, bool collide);
    bool LayersCollide(int layerA, int layerB) const;
    // The contact pass; the scene calls it on its physics stage.
    void Step();
    bool Touching(const Collider& a, const Collider& b) const { return _contacts.Touching(a, b); }
    std::size_t ContactCount() const { return _contacts.Count(); }

    // --- bookkeeping (colliders call these) ---
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    // The collider's authored shape changed.
    void Refresh(Collider& collider);
    // Brings moved colliders up to date; queries and Step call it themselves.
    void SyncTransforms();
    std::size_t ColliderCount() const { return _count; }
    // Makes room for as many colliders again as are registered now (at least HEADROOM more)
    // and for their contacts: called once the level is built, so colliders switched on in
    // play (a growing snake's parts, effects) do not grow the world's lists mid-frame.
    static constexpr std::size_t HEADROOM = 256;
    void ReserveHeadroom();

private:
    struct Proxy {
        Collider* collider = nullptr;  // null: a free slot
        Node* node = nullptr;
        std::uint64_t version = 0;
        WorldShape shape;
        Aabb bounds;
        // The node's world transform the shape was built from: a node that is marked moved
        // but stands where it stood (its parts set to the same place every frame) keeps its
        // shape.
        glm::mat4 matrix{1.0f};
    };

    // The shape from the node's transform now; `moved` skips the build when that transform
    // is bit for bit the one the shape was built from.
    void Rebuild(std::uint32_t slot, bool moved);
    bool Accepts(const Proxy& p, QueryTriggerInteraction triggers) const;
    // The pair filter's tag of a proxy: what its node's layer lets it touch.
    std::uint32_t PairTag(const Proxy& p) const;
    // The slot's layer bit and pair tag from its node's layer as it stands.
    void Retag(std::uint32_t slot);
    void FindPairs();

    Scene& _scene;
    EventToken _stageToken = 0;
    std::vector<Proxy> _proxies;
    std::vector<std::uint32_t> _freeSlots;
    std::size_t _count = 0;
    std::uint32_t _nextId = 0;
    std::uint64_t _syncedVersion = 0;
    std::vector<Node*> _moved;  // SyncTransforms' scratch
    Broadphase _broadphase;
    TriggerContacts _contacts;
    std::uint32_t _layerCollides[Layers::Count];
    // The proxies' tags were made from the layers as they stood at this count of changes (and
    // from the layer matrix as it is unless stale).
    std::uint64_t _taggedLayers = 0;
    bool _tagsStale = true;
    bool _stepping = false;
};

}  // namespace platform
