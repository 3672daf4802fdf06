#pragma once
// A scene: the top-level nodes, the frame loop over their components, the routines and tweens
// that run in it, and deferred destruction. Frame order (Frame()):
//   input → physics (trigger contacts) → Start of newly enabled components → Update (in
//   enable order) → routines → tweens → LateUpdate → post-update (camera brain) → render →
//   end-of-frame routines → deferred destroys.
// Modules that own a stage (input, physics, camera, renderer) hook into it with the stage
// events; the scene itself knows nothing of them.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Node.h"

namespace platform {

class RoutineScheduler;
class TweenManager;

class SceneModule {
public:
    virtual ~SceneModule() = default;
};

class Scene {
public:
    explicit Scene(std::string name = "Scene");
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    // Build index of the scene list this scene was loaded from, -1 when built by hand.
    int BuildIndex() const { return _buildIndex; }
    void SetBuildIndex(int index) { _buildIndex = index; }

    // Creates a top-level node (or a child of `parent`).
    Node* CreateNode(std::string name, Node* parent = nullptr);
    // Takes a detached tree into the scene under `parent` (top level when null); its
    // components wake and enable as the tree becomes active.
    Node* Add(std::unique_ptr<Node> tree, Node* parent = nullptr);
    // Deep copy of a template (a node in any scene, or detached) under `parent`: nodes,
    // components and their fields; node and component references that point inside the
    // template are re-pointed to the copy, references outside stay as they are.
    Node* Instantiate(const Node& original, Node* parent = nullptr);

    std::size_t RootCount() const;
    Node* RootAt(std::size_t i) const;
    // By path from the top: "UI/Canvas/Button".
    Node* Find(std::string_view path) const;
    // Every component of type T in the scene, active ones only unless includeInactive.
    template <class T>
    std::vector<T*> FindAll(bool includeInactive = false) const {
        std::vector<T*> out;
        for (std::size_t i = 0; i < RootCount(); ++i)
            RootAt(i)->GetComponentsInChildren(out, includeInactive);
        return out;
    }

    // Deferred: the node (and its subtree) or the component is skipped from now on and torn
    // down at the end of the frame.
    void Destroy(Node* node);
    void Destroy(Component* component);
    // Tears down at once. Not for use from inside the node's own callbacks.
    void DestroyImmediate(Node* node);

    // Room for as many live components again as there are now (at least HEADROOM more), and
    // for as many destroys in one frame: called once a level is built, so switching things on
    // and destroying them in play does not grow the scene's lists.
    static constexpr std::size_t HEADROOM = 256;
    void ReserveHeadroom();

    // True while the scene's destructor takes its nodes down; modules use it to skip the
    // callbacks that only make sense in a running scene.
    bool IsTearingDown() const { return _tearingDown; }

    // One frame. Advance Time first (the loop does that).
    void Frame();

    RoutineScheduler& Routines() { return *_routines; }
    TweenManager& Tweens() { return *_tweens; }

    // Per-scene engine modules (the physics world, the render list, the UI root...), created
    // on first use with a reference to the scene and destroyed with it, after its nodes.
    // T needs a constructor T(Scene&) and derives from SceneModule.
    template <class T>
    T& Module() {
        if (T* known = CachedModule<T>())
            return *known;
        for (auto& m : _modules) {
            if (auto* t = dynamic_cast<T*>(m.get()))
                return CacheModule<T>(t);
        }
        auto created = std::make_unique<T>(*this);
        T& ref = *created;
        _modules.push_back(std::move(created));
        return CacheModule<T>(&ref);
    }
    template <class T>
    T* FindModule() const {
        if (T* known = CachedModule<T>())
            return known;
        for (auto& m : _modules) {
            if (auto* t = dynamic_cast<T*>(m.get()))
                return t;
        }
        return nullptr;
    }

    // The watched nodes (Node::WatchTransform) whose world transform changed since the last
    // take, in the order they changed, possibly more than once each; the list is emptied. One
    // consumer per scene: the physics world.
    // Room for `count` entries in the list of moved nodes (the consumer swaps its own list in,
    // so both need it).
    void ReserveMovedNodes(std::size_t count) { _movedNodes.reserve(count); }
    void TakeMovedNodes(std::vector<Node*>& out) {
        out.swap(_movedNodes);
        _movedNodes.clear();
    }

    // Stage hooks, raised in frame order.
    Event<> OnInputStage;
    Event<> OnPhysicsStage;
    Event<> OnPostUpdate;  // after LateUpdate: the camera brain moves the camera here
    Event<> OnRenderStage;

    // The scene whose Frame is running or was last run; components use it implicitly.
    static Scene* Current() { return s_current; }
    static void SetCurrent(Scene* scene) { s_current = scene; }

private:
    friend class Node;
    friend class Component;

    // Lifecycle plumbing, called by Node and Component.
    void ComponentBecameActive(Component* c);  // Awake (once) and OnEnable
    void ComponentBecameInactive(Component* c);
    void ForgetMovedNode(Node* node);
    void CompactUpdaters();
    void RunStarts();
    void RunUpdates(bool late);
    void FlushDestroys();
    void TearDown(Node* node);

    static void Call(Component* c, void (Component::*fn)(), const char* what);

    // Modules are looked up every frame by many components: each type asked for gets a small
    // number of its own, and the scene remembers what that type found. Modules live until the
    // scene's destructor, which stops using what it remembered before taking them down.
    static std::size_t NextModuleType();
    template <class T>
    static std::size_t ModuleType() {
        static const std::size_t type = NextModuleType();
        return type;
    }
    template <class T>
    T* CachedModule() const {
        // Modules going one by one in the destructor are found by the list alone.
        const std::size_t type = ModuleType<T>();
        if (_tearingDown || type >= _moduleCache.size())
            return nullptr;
        return static_cast<T*>(_moduleCache[type]);
    }
    template <class T>
    T& CacheModule(T* module) {
        const std::size_t type = ModuleType<T>();
        if (_tearingDown)
            return *module;
        if (type >= _moduleCache.size())
            _moduleCache.resize(type + 1, nullptr);
        _moduleCache[type] = module;
        return *module;
    }

    std::string _name;
    int _buildIndex = -1;
    std::unique_ptr<Node> _root;
    // Live components with an Update (a LateUpdate), in enable order; null holes are
    // compacted after a pass.
    std::vector<Component*> _updaters;
    std::vector<Component*> _lateUpdaters;
    bool _updaterHoles = false;
    std::vector<Component*> _pendingStart;
    bool _startsDue = false;  // a component became live unstarted since the last RunStarts
    std::vector<Node*> _destroyNodes;
    std::vector<Node*> _movedNodes;
    std::vector<Component*> _destroyComponents;
    std::vector<Node*> _walkStack;      // scratch of the subtree walks (they run no callbacks)
    std::vector<Node*> _tearDownOrder;  // scratch of the outermost TearDown
    int _tearDownDepth = 0;
    int _iterating = 0;
    bool _tearingDown = false;
    std::vector<std::unique_ptr<SceneModule>> _modules;
    std::vector<void*> _moduleCache;  // by ModuleType
    std::unique_ptr<RoutineScheduler> _routines;
    std::unique_ptr<TweenManager> _tweens;

    static inline Scene* s_current = nullptr;
};

}  // namespace platform
