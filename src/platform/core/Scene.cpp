#include "platform/core/Scene.h"

#include <algorithm>
#include <atomic>

#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/TreeCopy.h"
#include "platform/core/Tween.h"

namespace platform {

// --- Component pieces that need the scene ---

Component::~Component() = default;

Scene* Component::GetScene() const {
    return _node ? _node->GetScene() : nullptr;
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled)
        return;
    _enabled = enabled;
    Scene* scene = GetScene();
    if (!scene || _destroyRequested)
        return;
    if (enabled && _node->ActiveInHierarchy()) {
        scene->ComponentBecameActive(this);
    } else if (!enabled && _live) {
        scene->ComponentBecameInactive(this);
    }
}

RoutineRunner& Component::Routines() {
    Scene* scene = GetScene();
    if (!scene) {
        throw InvalidOperationError(
            fmt::format("cannot start a routine on {}: its node is not in a scene", TypeName()));
    }
    if (!_routines)
        _routines.emplace(scene->Routines(), this, this);
    return *_routines;
}

// --- Scene ---

Scene::Scene(std::string name)
    : _name(std::move(name)),
      _root(std::make_unique<Node>("<scene>")),
      _routines(std::make_unique<RoutineScheduler>()),
      _tweens(std::make_unique<TweenManager>()) {
    _root->_scene = this;
    _root->_activeInHierarchy = true;
}

void Scene::ReserveHeadroom() {
    auto reserve = [](auto& list, std::size_t least) {
        list.reserve(list.size() + std::max(list.size(), least));
    };
    reserve(_updaters, HEADROOM);
    reserve(_lateUpdaters, HEADROOM);
    reserve(_movedNodes, HEADROOM);
    reserve(_pendingStart, HEADROOM);
    reserve(_destroyNodes, HEADROOM);
    reserve(_destroyComponents, HEADROOM);
    reserve(_walkStack, HEADROOM);
    reserve(_tearDownOrder, HEADROOM);
}

Scene::~Scene() {
    _tearingDown = true;
    // Disable and destroy every node while the scene's modules still exist, so components
    // can unregister from them.
    while (!_root->_children.empty()) {
        Node* n = _root->_children.back().get();
        TearDown(n);
    }
    _routines->StopEverything();
    _tweens.reset();
    // Newest first, and each one out of the list before it dies, so a module's destructor
    // never finds a module that is already gone.
    while (!_modules.empty()) {
        std::unique_ptr<SceneModule> module = std::move(_modules.back());
        _modules.pop_back();
        module.reset();
    }
    if (s_current == this)
        s_current = nullptr;
}

void Scene::Call(Component* c, void (Component::*fn)(), const char* what) {
    try {
        (c->*fn)();
    } catch (const std::exception& e) {
        Log::Error("exception in {}.{} on {}: {}", c->TypeName(), what, c->GetNode().Path(),
                   e.what());
    } catch (...) {
        Log::Error("exception in {}.{} on {}: unknown", c->TypeName(), what, c->GetNode().Path());
    }
}

void Scene::ComponentBecameActive(Component* c) {
    if (c->_live || c->_destroyRequested)
        return;
    if (!c->_awoken) {
        c->_awoken = true;
        c->_callbacks = c->FrameCallbacks();
        Call(c, &Component::Awake, "Awake");
        // Awake may have disabled it, deactivated or destroyed the node.
        if (!c->_enabled || c->_destroyRequested || !c->GetNode().ActiveInHierarchy())
            return;
        if (c->_live)
            return;
    }
    c->_live = true;
    if (c->_callbacks & Component::UPDATES) {
        c->_updateIndex = _updaters.size();
        _updaters.push_back(c);
    }
    if (c->_callbacks & Component::LATE_UPDATES) {
        c->_lateUpdateIndex = _lateUpdaters.size();
        _lateUpdaters.push_back(c);
    }
    if (!c->_started) {
        // Once in the list: a component enabled again before its Start keeps its first place.
        if (!c->_queuedForStart) {
            c->_queuedForStart = true;
            _pendingStart.push_back(c);
        }
        _startsDue = true;
    }
    Call(c, &Component::OnEnable, "OnEnable");
}

void Scene::ComponentBecameInactive(Component* c) {
    if (!c->_live)
        return;
    c->_live = false;
    // Holes are compacted after the next update pass, not here: taking a level down disables
    // thousands of components, and compacting for each would be quadratic.
    if (c->_updateIndex < _updaters.size() && _updaters[c->_updateIndex] == c) {
        _updaters[c->_updateIndex] = nullptr;
        _updaterHoles = true;
    }
    if (c->_lateUpdateIndex < _lateUpdaters.size() && _lateUpdaters[c->_lateUpdateIndex] == c) {
        _lateUpdaters[c->_lateUpdateIndex] = nullptr;
        _updaterHoles = true;
    }
    if (c->_routines)
        c->_routines->StopAllCoroutines();
    Call(c, &Component::OnDisable, "OnDisable");
}

std::size_t Scene::NextModuleType() {
    static std::atomic<std::size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

void Scene::ForgetMovedNode(Node* node) {
    std::erase(_movedNodes, node);
}

void Scene::CompactUpdaters() {
    auto compact = [](std::vector<Component*>& list, std::size_t Component::*index) {
        std::size_t w = 0;
        for (std::size_t r = 0; r < list.size(); ++r) {
            if (!list[r])
                continue;
            list[r]->*index = w;
            list[w++] = list[r];
        }
        list.resize(w);
    };
    compact(_updaters, &Component::_updateIndex);
    compact(_lateUpdaters, &Component::_lateUpdateIndex);
    _updaterHoles = false;
}

Node* Scene::CreateNode(std::string name, Node* parent) {
    return Add(Node::Create(std::move(name)), parent);
}

Node* Scene::Add(std::unique_ptr<Node> tree, Node* parent) {
    Node* target = parent ? parent : _root.get();
    if (target->_scene != this)
        throw std::invalid_argument("Scene::Add: parent is in another scene");
    return target->AddChild(std::move(tree));
}

std::size_t Scene::RootCount() const {
    return _root->_children.size();
}
Node* Scene::RootAt(std::size_t i) const {
    return _root->_children.at(i).get();
}
Node* Scene::Find(std::string_view path) const {
    return path.empty() ? nullptr : _root->Find(path);
}

Node* Scene::Instantiate(const Node& original, Node* parent) {
    // References are fixed before the copy goes live, so Awake sees them.
    return Add(CopyTree(original), parent);
}

void Scene::Destroy(Node* node) {
    if (!node || node->_destroyRequested)
        return;
    if (node->_scene != this)
        throw std::invalid_argument("Scene::Destroy: node is not in this scene");
    // Callbacks stop at once; the memory goes at the end of the frame. The walk runs no
    // callbacks, so it can use the scene's scratch stack.
    std::vector<Node*>& stack = _walkStack;
    stack.clear();
    stack.push_back(node);
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        n->_destroyRequested = true;
        for (auto& c : n->_components)
            c->_destroyRequested = true;
        for (auto& ch : n->_children)
            stack.push_back(ch.get());
    }
    _destroyNodes.push_back(node);
}

void Scene::Destroy(Component* component) {
    if (!component || component->_destroyRequested)
        return;
    component->_destroyRequested = true;
    _destroyComponents.push_back(component);
}

void Scene::DestroyImmediate(Node* node) {
    if (!node)
        return;
    TearDown(node);
}

void Scene::TearDown(Node* node) {
    // Disable the subtree (OnDisable while the hierarchy is intact), then OnDestroy children
    // first, then free it.
    node->_destroyRequested = true;
    node->RefreshActive(false);
    // The order is read while OnDestroy handlers run, and one of them may tear down another
    // tree: only the outermost teardown uses the scene's scratch list.
    std::vector<Node*> nestedOrder;
    std::vector<Node*>& order = _tearDownDepth == 0 ? _tearDownOrder : nestedOrder;
    ++_tearDownDepth;
    order.clear();
    std::vector<Node*>& stack = _walkStack;
    stack.clear();
    stack.push_back(node);
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        order.push_back(n);
        for (auto& ch : n->_children)
            stack.push_back(ch.get());
    }
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        for (auto& c : (*it)->_components) {
            c->_destroyRequested = true;
            if (c->_routines)
                c->_routines->StopAllCoroutines();
            if (c->_awoken && !c->_destroyed) {
                c->_destroyed = true;
                Call(c.get(), &Component::OnDestroy, "OnDestroy");
            }
        }
    }
    // Purge pointers the scene keeps to the dying components.
    for (Node* n : order) {
        for (auto& c : n->_components) {
            std::replace(_pendingStart.begin(), _pendingStart.end(), c.get(),
                         static_cast<Component*>(nullptr));
            std::replace(_destroyComponents.begin(), _destroyComponents.end(), c.get(),
                         static_cast<Component*>(nullptr));
        }
        std::replace(_destroyNodes.begin(), _destroyNodes.end(), n, static_cast<Node*>(nullptr));
    }
    --_tearDownDepth;
    Node* parent = node->_parent;
    if (parent) {
        auto detached = parent->DetachChild(node);
        detached.reset();
    }
}

void Scene::RunStarts() {
    // Nothing became live unstarted since the last pass: every entry left is waiting for an
    // enable, and a pass would skip them all.
    if (!_startsDue)
        return;
    _startsDue = false;
    // Components enabled while Starts run get theirs in the same pass.
    for (std::size_t i = 0; i < _pendingStart.size(); ++i) {
        Component* c = _pendingStart[i];
        if (!c || c->_started || !c->_live || c->_destroyRequested)
            continue;
        c->_started = true;
        Call(c, &Component::Start, "Start");
    }
    std::erase_if(_pendingStart, [](Component* c) {
        if (!c)
            return true;
        if (c->_started)
            c->_queuedForStart = false;
        return c->_started;
    });
}

void Scene::RunUpdates(bool late) {
    std::vector<Component*>& list = late ? _lateUpdaters : _updaters;
    void (Component::*fn)() = late ? &Component::LateUpdate : &Component::Update;
    const char* what = late ? "LateUpdate" : "Update";
    ++_iterating;
    // Components enabled during the pass are first updated next frame.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (!c || c->_destroyRequested || !c->_started)
            continue;
        Call(c, fn, what);
    }
    --_iterating;
    if (_iterating == 0 && _updaterHoles)
        CompactUpdaters();
}

void Scene::FlushDestroys() {
    // Indexed walks: OnDestroy handlers may request more destroys (served in this flush), and
    // TearDown nulls the entries of nodes and components it has already freed.
    for (std::size_t i = 0; i < _destroyComponents.size(); ++i) {
        Component* c = _destroyComponents[i];
        if (!c)
            continue;
        _destroyComponents[i] = nullptr;
        Node& n = c->GetNode();
        if (n._destroyRequested)
            continue;  // goes with its node
        if (c->_live)
            ComponentBecameInactive(c);
        if (c->_routines)
            c->_routines->StopAllCoroutines();
        if (c->_awoken && !c->_destroyed) {
            c->_destroyed = true;
            Call(c, &Component::OnDestroy, "OnDestroy");
        }
        std::replace(_pendingStart.begin(), _pendingStart.end(), c,
                     static_cast<Component*>(nullptr));
        auto it = std::find_if(n._components.begin(), n._components.end(),
                               [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        if (it != n._components.end())
            n._components.erase(it);
    }
    _destroyComponents.clear();
    for (std::size_t i = 0; i < _destroyNodes.size(); ++i) {
        Node* n = _destroyNodes[i];
        // A node whose parent is also going is torn down with it, children first.
        if (n && !(n->_parent && n->_parent->_destroyRequested))
            TearDown(n);
    }
    _destroyNodes.clear();
}

void Scene::Frame() {
    s_current = this;
    OnInputStage.Invoke();
    OnPhysicsStage.Invoke();
    RunStarts();
    RunUpdates(false);
    _routines->Tick();
    _tweens->Tick();
    RunUpdates(true);
    OnPostUpdate.Invoke();
    OnRenderStage.Invoke();
    _routines->TickEndOfFrame();
    FlushDestroys();
}

}  // namespace platform
