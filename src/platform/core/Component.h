#pragma once
// Behaviour attached to a node. Lifecycle, for a component whose node is in a scene:
//   Awake      once, the first time the node is active in the hierarchy;
//   OnEnable   each time it becomes enabled and its node active in the hierarchy;
//   Start      once, before its first Update (the next update pass after it was enabled);
//   Update / LateUpdate   every frame while enabled and active;
//   OnDisable  when disabled, deactivated or destroyed while enabled;
//   OnDestroy  once, at the end of the frame in which it (or its node) was destroyed, if it
//              was ever awoken.
// An exception escaping any callback is logged with the node's path; the frame goes on.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>

#include "platform/core/Reflect.h"
#include "platform/core/RoutineScheduler.h"

namespace platform {

class Node;
class Scene;
class Collider;
class UIBehaviour;

class Component {
public:
    Component() = default;
    virtual ~Component();

    Node& GetNode() const { return *_node; }
    Node* node() const { return _node; }
    // Null when the node is not in a scene (a template, say).
    Scene* GetScene() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, on a node active in a scene, and its OnEnable has run.
    bool IsActiveAndEnabled() const { return _live; }
    bool IsDestroyed() const { return _destroyRequested; }

    // The type's name as the component registry and the data files know it.
    virtual std::string_view TypeName() const = 0;
    // A copy with every field (see ComponentT); references are re-pointed by Instantiate.
    virtual std::unique_ptr<Component> Clone() const = 0;
    // Lists the authored fields (see Reflect.h).
    virtual void Reflect(FieldVisitor&) {}

    // Loads what the first activation would (materials, textures, pools), so that activating the
    // component in play loads and allocates nothing. Called on every component of a tree as it
    // enters a scene, active or not, before its Awake. It must leave behaviour exactly as Awake
    // alone would, and may run more than once. A failure is left to Awake, which tries again
    // and reports it.
    virtual void Prepare() {}
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

    // Routines started here run while the component is active and enabled; they stop when it
    // is disabled or destroyed.
    RoutineRunner& Routines();

    // Which of Update and LateUpdate the type overrides: the scene's update passes visit only
    // the components that have something to run. Asked once, before Awake. Types built on
    // ComponentT answer from their declarations; any other type is visited by both passes.
    static constexpr std::uint8_t UPDATES = 1;
    static constexpr std::uint8_t LATE_UPDATES = 2;
    virtual std::uint8_t FrameCallbacks() const { return UPDATES | LATE_UPDATES; }
    // This component as a collider, or null: the physics world picks the colliders out of a
    // moved node's components many times a frame, faster than a dynamic_cast.
    virtual Collider* AsCollider() { return nullptr; }
    // This component as a UI component, or null: the UI walks sort every UI node's
    // components on each layout, faster than a dynamic_cast.
    virtual UIBehaviour* AsUIBehaviour() { return nullptr; }

protected:
    // Copies carry the authored state only; lifecycle flags start fresh.
    Component(const Component& other) : _enabled(other._enabled) {}
    Component& operator=(const Component&) = delete;

private:
    friend class Node;
    friend class Scene;

    Node* _node = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _live = false;  // OnEnable ran, OnDisable not yet
    bool _started = false;
    bool _destroyRequested = false;
    bool _destroyed = false;       // OnDestroy ran
    bool _queuedForStart = false;  // in the scene's list of components waiting for Start
    std::uint8_t _callbacks = 0;   // FrameCallbacks(), once awoken
    std::size_t _updateIndex = 0;
    std::size_t _lateUpdateIndex = 0;
    // Held in place (three pointers), so that a component's first routine, often started in
    // play (a finish, a chest), allocates nothing.
    std::optional<RoutineRunner> _routines;
};

// Derive components from this: it supplies Clone (the copy constructor) and the type name.
//   class Food : public ComponentT<Food> { public: static constexpr const char* kTypeName = "Food";
//   ... };
template <class Derived, class Base = Component>
class ComponentT : public Base {
public:
    std::string_view TypeName() const override { return Derived::kTypeName; }
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    // An override anywhere between Component and Derived names its own class in the member
    // pointer's type; only Component's empty defaults name Component.
    std::uint8_t FrameCallbacks() const override {
        constexpr bool updates = !std::is_same_v<decltype(&Derived::Update), void (Component::*)()>;
        constexpr bool late =
            !std::is_same_v<decltype(&Derived::LateUpdate), void (Component::*)()>;
        return (updates ? Component::UPDATES : 0) | (late ? Component::LATE_UPDATES : 0);
    }

protected:
    using Base::Base;
    ComponentT() = default;
    ComponentT(const ComponentT&) = default;
};

}  // namespace platform
