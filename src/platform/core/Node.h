#pragma once
// A node of the scene graph: name, layer, activation, parent and ordered children, local
// transform (position, rotation, scale) with a cached world transform, and components.
// A node belongs to one scene or to none (a template); only nodes in a scene run component
// callbacks. Nodes own their children and components.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace platform {

class Scene;

class Node {
public:
    explicit Node(std::string name = "Node");
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // A node outside any scene, for templates and for building a tree before adding it.
    static std::unique_ptr<Node> Create(std::string name = "Node") {
        return std::make_unique<Node>(std::move(name));
    }

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    int Layer() const { return _layer; }
    void SetLayer(int layer);
    // Counts the changes of any node's layer: while it stands still, a cache of many nodes'
    // layers (the physics world's pair filter) is still good without looking at the nodes.
    static std::uint64_t LayerChanges();

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    Scene* GetScene() const { return _scene; }
    bool IsDestroyed() const { return _destroyRequested; }

    // --- hierarchy ---
    // Null for a top-level node.
    Node* Parent() const;
    // Moves the node under `parent` (null: top level of its scene, or detached if it has no
    // scene). With worldPositionStays the world pose is kept, else the local one.
    void SetParent(Node* parent, bool worldPositionStays = false);
    std::size_t ChildCount() const { return _children.size(); }
    // Room for `count` children in all, so that parenting up to that many here allocates nothing.
    void ReserveChildren(std::size_t count) { _children.reserve(count); }
    Node* Child(std::size_t index) const { return _children.at(index).get(); }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    // Adds a detached node as the last child; returns it.
    Node* AddChild(std::unique_ptr<Node> child);
    Node* AddChild(std::string name) { return AddChild(Create(std::move(name))); }
    // Takes a child out of this node, detached and with no scene; its components get
    // OnDisable if they were live.
    std::unique_ptr<Node> DetachChild(Node* child);
    bool IsChildOf(const Node* ancestor) const;

    // Path of names from the top-level node, "Root/Body/Head".
    std::string Path() const;
    // Child by relative path "Body/Head" ("" or "." is this node); null if absent.
    Node* Find(std::string_view path) const;
    // First node named `name` in this subtree, depth first, this node included.
    Node* FindDeep(std::string_view name) const;

    // --- transform ---
    const glm::vec3& LocalPosition() const { return _localPosition; }
    const glm::quat& LocalRotation() const { return _localRotation; }
    const glm::vec3& LocalScale() const { return _localScale; }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& q);
    void SetLocalScale(const glm::vec3& s);
    void SetLocalEulerAngles(const glm::vec3& degrees);
    glm::vec3 LocalEulerAngles() const;

    glm::vec3 Position() const;
    glm::quat Rotation() const;
    // World scale ignoring rotation skew, as an approximation for rotated parents.
    glm::vec3 LossyScale() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& q);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);

    glm::vec3 Forward() const;  // +z
    glm::vec3 Right() const;    // +x
    glm::vec3 Up() const;       // +y
    void Rotate(const glm::vec3& axis, float degrees, bool worldSpace = false);
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& up = glm::vec3(0, 1, 0));

    const glm::mat4& LocalToWorld() const;
    glm::mat4 WorldToLocal() const;
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;
    glm::vec3 TransformVector(const glm::vec3& v) const;
    glm::vec3 InverseTransformVector(const glm::vec3& v) const;
    // Bumped every time this node's world transform may have changed (its own or a parent's);
    // caches of world shapes compare against it.
    std::uint64_t TransformVersion() const;
    // The newest version handed out to any node. While it is unchanged no world transform has
    // changed, so a cache over many nodes can skip its per-node comparisons.
    static std::uint64_t LatestTransformVersion();
    // While watched (a count: one per watcher), every change of this node's world transform
    // from a clean state puts the node on its scene's list of moved nodes (Scene::
    // TakeMovedNodes), so a cache over a few moving nodes among many still ones visits only
    // those. The last Unwatch takes the node off that list.
    void WatchTransform();
    void UnwatchTransform();

    // --- components ---
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        AddComponent(std::unique_ptr<Component>(std::move(c)));
        return raw;
    }
    Component* AddComponent(std::unique_ptr<Component> component);
    std::size_t ComponentCount() const { return _components.size(); }
    Component* ComponentAt(std::size_t i) const { return _components.at(i).get(); }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components) {
            if (c->_destroyRequested)
                continue;
            if (auto* t = dynamic_cast<T*>(c.get()))
                return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : _components) {
            if (c->_destroyRequested)
                continue;
            if (auto* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
        }
        return out;
    }
    // Depth first, this node first; inactive nodes only with includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy && _scene)
            return nullptr;
        if (T* t = GetComponent<T>())
            return t;
        for (const auto& child : _children) {
            if (T* t = child->GetComponentInChildren<T>(includeInactive))
                return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy && _scene)
            return;
        for (const auto& c : _components) {
            if (c->_destroyRequested)
                continue;
            if (auto* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
        }
        for (const auto& child : _children)
            child->GetComponentsInChildren(out, includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    // This node, then each parent up to the top.
    template <class T>
    T* GetComponentInParent() const {
        for (const Node* n = this; n; n = n->Parent()) {
            if (T* t = n->GetComponent<T>())
                return t;
        }
        return nullptr;
    }

private:
    friend class Scene;
    friend class Component;

    void MarkTransformDirty();
    void UpdateWorld() const;
    // Recomputes activeInHierarchy below this node and runs enable/disable callbacks.
    void RefreshActive(bool parentActive);
    void SetSceneRecursive(Scene* scene);
    Node* RawParent() const { return _parent; }

    std::string _name;
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _destroyRequested = false;
    Scene* _scene = nullptr;
    Node* _parent = nullptr;
    std::vector<std::unique_ptr<Node>> _children;
    std::vector<std::unique_ptr<Component>> _components;

    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    mutable glm::mat4 _world{1.0f};
    mutable bool _worldDirty = true;
    // The world rotation as Rotation() last composed it, kept only while the node is clean: a
    // clean node has clean ancestors, so any change above it walks down to here and drops it.
    mutable glm::quat _worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool _worldRotationKnown = false;
    mutable std::uint64_t _transformVersion = 1;
    std::uint32_t _transformWatchers = 0;
};

}  // namespace platform
