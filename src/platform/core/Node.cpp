#include "platform/core/Node.h"

#include <algorithm>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Errors.h"
#include "platform/core/MathHelper.h"
#include "platform/core/MatrixLanes.h"
#include "platform/core/Scene.h"

namespace platform {
namespace {
std::uint64_t g_transformVersion = 1;
std::uint64_t g_layerChanges = 0;

template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

Node::Node(std::string name) : _name(std::move(name)) {}

void Node::SetLayer(int layer) {
    if (layer == _layer)
        return;
    _layer = layer;
    ++g_layerChanges;
}

std::uint64_t Node::LayerChanges() {
    return g_layerChanges;
}

Node::~Node() {
    // Children first, then components, so a component's destructor may still look at the node.
    _children.clear();
    _components.clear();
    if (_transformWatchers != 0 && _scene)
        _scene->ForgetMovedNode(this);
}

// --- activation ---

void Node::SetActive(bool active) {
    if (_activeSelf == active)
        return;
    _activeSelf = active;
    Node* p = RawParent();
    bool parentActive = p ? p->_activeInHierarchy : (_scene != nullptr);
    RefreshActive(parentActive);
}

void Node::RefreshActive(bool parentActive) {
    bool now = parentActive && _activeSelf && _scene != nullptr && !_destroyRequested;
    bool was = _activeInHierarchy;
    if (now == was) {
        // Unchanged here means unchanged below.
        return;
    }
    _activeInHierarchy = now;
    if (now) {
        // Parents wake before children, components in the order they were added.
        for (std::size_t i = 0; i < _components.size(); ++i) {
            Component* c = _components[i].get();
            if (c->_enabled && !c->_destroyRequested && _activeInHierarchy) {
                _scene->ComponentBecameActive(c);
            }
        }
        for (std::size_t i = 0; i < _children.size(); ++i) {
            _children[i]->RefreshActive(_activeInHierarchy);
        }
    } else {
        for (std::size_t i = 0; i < _children.size(); ++i)
            _children[i]->RefreshActive(false);
        for (std::size_t i = 0; i < _components.size(); ++i) {
            Component* c = _components[i].get();
            if (c->_live && _scene)
                _scene->ComponentBecameInactive(c);
        }
    }
}

void Node::SetSceneRecursive(Scene* scene) {
    // The old scene's list of moved nodes must not keep a node it no longer owns.
    if (_transformWatchers != 0 && _scene && _scene != scene)
        _scene->ForgetMovedNode(this);
    const bool entering = scene != nullptr && scene != _scene;
    _scene = scene;
    if (entering) {
        for (const auto& c : _components) {
            try {
                c->Prepare();
            } catch (const std::exception&) {
                // Awake loads again and reports what failed, as it would without this.
            }
        }
    }
    for (auto& child : _children)
        child->SetSceneRecursive(scene);
}

// --- hierarchy ---

Node* Node::Parent() const {
    // The scene's hidden root is not a parent as far as game code is concerned.
    if (_parent && _scene && _parent->_parent == nullptr && _parent == _scene->_root.get()) {
        return nullptr;
    }
    return _parent;
}

Node* Node::AddChild(std::unique_ptr<Node> child) {
    if (!child)
        throw std::invalid_argument("Node::AddChild: null child");
    if (child->_parent)
        throw InvalidOperationError("Node::AddChild: the node already has a parent");
    Node* raw = child.get();
    raw->_parent = this;
    _children.push_back(std::move(child));
    raw->SetSceneRecursive(_scene);
    raw->MarkTransformDirty();
    raw->RefreshActive(_activeInHierarchy);
    return raw;
}

std::unique_ptr<Node> Node::DetachChild(Node* child) {
    auto it = std::find_if(_children.begin(), _children.end(),
                           [child](const std::unique_ptr<Node>& n) { return n.get() == child; });
    if (it == _children.end())
        throw std::invalid_argument("Node::DetachChild: not a child of " + _name);
    // Disable while still in place, so OnDisable sees the old hierarchy.
    child->RefreshActive(false);
    std::unique_ptr<Node> out = std::move(*it);
    _children.erase(it);
    out->_parent = nullptr;
    out->SetSceneRecursive(nullptr);
    out->MarkTransformDirty();
    return out;
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
    Node* target = parent;
    if (!target && _scene)
        target = _scene->_root.get();
    if (target == _parent)
        return;
    if (target == this || (target && target->IsChildOf(this))) {
        throw std::invalid_argument("Node::SetParent: cannot parent " + _name + " under itself");
    }
    if (!_parent) {
        // A detached node's owner is whoever holds its unique_ptr; it must be added instead.
        throw InvalidOperationError("Node::SetParent: " + _name +
                                    " is detached; add it with AddChild or Scene::Add");
    }
    glm::vec3 worldPos = Position();
    glm::quat worldRot = Rotation();
    glm::vec3 worldScale = LossyScale();

    auto& siblings = _parent->_children;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [this](const std::unique_ptr<Node>& n) { return n.get() == this; });
    std::unique_ptr<Node> self = std::move(*it);
    siblings.erase(it);
    Scene* oldScene = _scene;
    if (!target) {
        // Detaching a node with no scene: nobody would own it.
        throw InvalidOperationError("Node::SetParent: null parent for a node outside a scene");
    }
    _parent = target;
    target->_children.push_back(std::move(self));
    if (oldScene != target->_scene)
        SetSceneRecursive(target->_scene);

    if (worldPositionStays) {
        Node* p = target;
        glm::mat4 inv = glm::inverse(p->LocalToWorld());
        _localPosition = glm::vec3(inv * glm::vec4(worldPos, 1.0f));
        _localRotation = glm::inverse(p->Rotation()) * worldRot;
        glm::vec3 ps = p->LossyScale();
        _localScale =
            glm::vec3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                      ps.z != 0 ? worldScale.z / ps.z : 0);
    }
    MarkTransformDirty();
    RefreshActive(target->_activeInHierarchy ||
                  (target->_scene && target == target->_scene->_root.get()));
}

int Node::SiblingIndex() const {
    if (!_parent)
        return 0;
    const auto& s = _parent->_children;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i].get() == this)
            return static_cast<int>(i);
    }
    return 0;
}

void Node::SetSiblingIndex(int index) {
    if (!_parent)
        return;
    auto& s = _parent->_children;
    int from = SiblingIndex();
    int to = Clamp(index, 0, static_cast<int>(s.size()) - 1);
    if (from == to)
        return;
    auto self = std::move(s[static_cast<std::size_t>(from)]);
    s.erase(s.begin() + from);
    s.insert(s.begin() + to, std::move(self));
}

bool Node::IsChildOf(const Node* ancestor) const {
    for (const Node* n = _parent; n; n = n->_parent) {
        if (n == ancestor)
            return true;
    }
    return false;
}

std::string Node::Path() const {
    std::string path = _name;
    for (const Node* n = Parent(); n; n = n->Parent())
        path = n->_name + "/" + path;
    return path;
}

Node* Node::Find(std::string_view path) const {
    const Node* current = this;
    while (!path.empty() && current) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            current = current->Parent();
            continue;
        }
        const Node* next = nullptr;
        for (const auto& child : current->_children) {
            if (child->_name == part && !child->_destroyRequested) {
                next = child.get();
                break;
            }
        }
        current = next;
    }
    return const_cast<Node*>(current);
}

Node* Node::FindDeep(std::string_view name) const {
    if (_name == name)
        return const_cast<Node*>(this);
    for (const auto& child : _children) {
        if (Node* n = child->FindDeep(name))
            return n;
    }
    return nullptr;
}

// --- transform ---

void Node::MarkTransformDirty() {
    // Invariant: a dirty node has only dirty descendants, so a clean-to-dirty walk can stop
    // at nodes that are already dirty.
    if (_worldDirty)
        return;
    _worldDirty = true;
    _worldRotationKnown = false;
    _transformVersion = ++g_transformVersion;
    if (_transformWatchers != 0 && _scene)
        _scene->_movedNodes.push_back(this);
    for (auto& child : _children)
        child->MarkTransformDirty();
}

void Node::WatchTransform() {
    ++_transformWatchers;
}

void Node::UnwatchTransform() {
    if (_transformWatchers == 0)
        return;
    if (--_transformWatchers == 0 && _scene)
        _scene->ForgetMovedNode(this);
}

void Node::UpdateWorld() const {
    if (!_worldDirty)
        return;
    const glm::mat4 local = LocalMatrix(_localPosition, _localRotation, _localScale);
    if (_parent) {
        _world = Mat4Product(_parent->LocalToWorld(), local);
    } else {
        _world = local;
    }
    _worldDirty = false;
}

std::uint64_t Node::TransformVersion() const {
    UpdateWorld();
    return _transformVersion;
}

std::uint64_t Node::LatestTransformVersion() {
    return g_transformVersion;
}

const glm::mat4& Node::LocalToWorld() const {
    UpdateWorld();
    return _world;
}

glm::mat4 Node::WorldToLocal() const {
    return glm::inverse(LocalToWorld());
}

// Writing a value a node already holds, bit for bit, leaves its world transform as it is: the
// node stays clean and keeps its version, so the caches over world shapes (physics) do not
// rebuild what cannot have changed. Bits, not ==: -0 and +0 compare equal but may give
// matrices that differ in the sign of a zero.
void Node::SetLocalPosition(const glm::vec3& p) {
    if (SameBits(_localPosition, p))
        return;
    _localPosition = p;
    // A node that is dirty already has only dirty descendants, and nobody has read a dirty
    // node's version (reading computes the transform and cleans it): no walk is needed.
    MarkTransformDirty();
}
void Node::SetLocalRotation(const glm::quat& q) {
    const glm::quat normalized = glm::normalize(q);
    if (SameBits(_localRotation, normalized))
        return;
    _localRotation = normalized;
    MarkTransformDirty();
}
void Node::SetLocalScale(const glm::vec3& s) {
    if (SameBits(_localScale, s))
        return;
    _localScale = s;
    MarkTransformDirty();
}
void Node::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(EulerDegrees(degrees));
}
glm::vec3 Node::LocalEulerAngles() const {
    return ToEulerDegrees(_localRotation);
}

glm::vec3 Node::Position() const {
    return glm::vec3(LocalToWorld()[3]);
}

glm::quat Node::Rotation() const {
    if (_worldRotationKnown)
        return _worldRotation;
    // Composed from the node up, always in this order: a kept value is the same bits as a
    // fresh one. A dirty node may have dirty ancestors whose changes would not walk down to
    // it again, so only a clean node keeps what it composed.
    glm::quat q = _localRotation;
    for (const Node* p = _parent; p; p = p->_parent)
        q = QuatProduct(p->_localRotation, q);
    if (!_worldDirty) {
        _worldRotation = q;
        _worldRotationKnown = true;
    }
    return q;
}

glm::vec3 Node::LossyScale() const {
    glm::vec3 s = _localScale;
    for (const Node* p = _parent; p; p = p->_parent)
        s *= p->_localScale;
    return s;
}

void Node::SetPosition(const glm::vec3& p) {
    if (_parent) {
        SetLocalPosition(glm::vec3(glm::inverse(_parent->LocalToWorld()) * glm::vec4(p, 1.0f)));
    } else {
        SetLocalPosition(p);
    }
}

void Node::SetRotation(const glm::quat& q) {
    if (_parent) {
        SetLocalRotation(glm::inverse(_parent->Rotation()) * q);
    } else {
        SetLocalRotation(q);
    }
}

void Node::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    SetPosition(p);
    SetRotation(q);
}

glm::vec3 Node::EulerAngles() const {
    return ToEulerDegrees(Rotation());
}
void Node::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(EulerDegrees(degrees));
}

glm::vec3 Node::Forward() const {
    return glm::normalize(Rotation() * glm::vec3(0, 0, 1));
}
glm::vec3 Node::Right() const {
    return glm::normalize(Rotation() * glm::vec3(1, 0, 0));
}
glm::vec3 Node::Up() const {
    return glm::normalize(Rotation() * glm::vec3(0, 1, 0));
}

void Node::Rotate(const glm::vec3& axis, float degrees, bool worldSpace) {
    glm::quat r = glm::angleAxis(glm::radians(degrees), Normalize(axis));
    if (worldSpace) {
        SetRotation(r * Rotation());
    } else {
        SetLocalRotation(_localRotation * r);
    }
}

void Node::LookAt(const glm::vec3& worldTarget, const glm::vec3& up) {
    glm::vec3 dir = Normalize(worldTarget - Position());
    if (dir == glm::vec3(0.0f))
        return;
    // quatLookAtLH looks along +z, the engine's forward.
    SetRotation(glm::quatLookAtLH(dir, up));
}

glm::vec3 Node::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(LocalToWorld() * glm::vec4(p, 1.0f));
}
glm::vec3 Node::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(WorldToLocal() * glm::vec4(p, 1.0f));
}
glm::vec3 Node::TransformDirection(const glm::vec3& d) const {
    return Rotation() * d;
}
glm::vec3 Node::InverseTransformDirection(const glm::vec3& d) const {
    return glm::inverse(Rotation()) * d;
}
glm::vec3 Node::TransformVector(const glm::vec3& v) const {
    return glm::vec3(LocalToWorld() * glm::vec4(v, 0.0f));
}
glm::vec3 Node::InverseTransformVector(const glm::vec3& v) const {
    return glm::vec3(WorldToLocal() * glm::vec4(v, 0.0f));
}

// --- components ---

Component* Node::AddComponent(std::unique_ptr<Component> component) {
    if (!component)
        throw std::invalid_argument("Node::AddComponent: null component");
    Component* raw = component.get();
    raw->_node = this;
    _components.push_back(std::move(component));
    if (_activeInHierarchy && raw->_enabled && _scene)
        _scene->ComponentBecameActive(raw);
    return raw;
}

}  // namespace platform
