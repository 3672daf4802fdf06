/*
 * Copies a tree in two passes: a recursion builds the nodes and cloned components and notes each
 * old-to-new pair in two maps, then a visitor uses the maps to redirect the references held by the
 * cloned components. The second pass has to wait for the first, because a component may refer to a
 * node that is copied after it. The height is measured beforehand with an explicit stack, which
 * bounds the recursion.
 */
#include "platform/core/TreeCopy.h"

#include <fmt/format.h>

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/DataLimits.h"
#include "platform/core/Errors.h"
#include "platform/core/Reflect.h"

namespace platform {
namespace {

using NodeMap = std::unordered_map<const Node*, Node*>;
using ComponentMap = std::unordered_map<const Component*, Component*>;

// Re-points references into the original tree to the matching place in the copy.
class RemapVisitor final : public NullFieldVisitor {
public:
    RemapVisitor(const NodeMap& nodes, const ComponentMap& components)
        : _nodes(nodes), _components(components) {}

    // A pointer without an entry in the map is left as it is. That covers null as well as nodes
    // outside the tree, since null is never stored as a key.
    void NodeField(std::string_view, Node*& v) override {
        auto it = _nodes.find(v);
        if (it != _nodes.end())
            v = it->second;
    }
    void ComponentField(std::string_view, Component*& v, bool (*)(const Component*)) override {
        auto it = _components.find(v);
        if (it != _components.end())
            v = it->second;
    }

private:
    const NodeMap& _nodes;
    const ComponentMap& _components;
};

std::unique_ptr<Node> CopyNodes(const Node& src, NodeMap& nodes, ComponentMap& components) {
    auto copy = Node::Create(src.Name());
    copy->SetLayer(src.Layer());
    copy->SetActive(src.ActiveSelf());
    copy->SetLocalPosition(src.LocalPosition());
    copy->SetLocalRotation(src.LocalRotation());
    copy->SetLocalScale(src.LocalScale());
    nodes[&src] = copy.get();
    for (std::size_t i = 0; i < src.ComponentCount(); ++i) {
        const Component* c = src.ComponentAt(i);
        if (c->IsDestroyed())
            continue;
        Component* cc = copy->AddComponent(c->Clone());
        components[c] = cc;
    }
    for (std::size_t i = 0; i < src.ChildCount(); ++i) {
        const Node* child = src.Child(i);
        if (child->IsDestroyed())
            continue;
        copy->AddChild(CopyNodes(*child, nodes, components));
    }
    return copy;
}

}  // namespace

int TreeHeight(const Node& root) {
    int height = 0;
    // Each entry carries its own depth, so the order of visits does not matter. A root with a
    // child and a grandchild pushes 1, 2 and 3 and yields 3.
    std::vector<std::pair<const Node*, int>> todo{{&root, 1}};
    while (!todo.empty()) {
        auto [node, depth] = todo.back();
        todo.pop_back();
        height = std::max(height, depth);
        for (std::size_t i = 0; i < node->ChildCount(); ++i)
            todo.emplace_back(node->Child(i), depth + 1);
    }
    return height;
}

std::unique_ptr<Node> CopyTree(const Node& original) {
    // The height includes nodes marked for destruction, so they count towards the limit although
    // they are not copied.
    if (const int height = TreeHeight(original); height > DataLimits::kMaxNodeDepth) {
        throw DataError(
            fmt::format("node \"{}\": a tree {} nodes deep cannot be copied (at most {})",
                        original.Path(), height, DataLimits::kMaxNodeDepth));
    }
    NodeMap nodes;
    ComponentMap components;
    auto copy = CopyNodes(original, nodes, components);
    if (!components.empty()) {
        RemapVisitor remap(nodes, components);
        for (auto& [from, to] : components) {
            (void)from;
            to->Reflect(remap);
        }
    }
    return copy;
}

}  // namespace platform
