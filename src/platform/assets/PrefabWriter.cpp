/*
 * Turns a live node tree into prefab JSON by recursion. Each call writes one node's own
 * properties, then its components through a JsonWriter, then its children. The starting root is
 * passed down unchanged, so every writer, however deep, gets the same base for references.
 * Destroyed components and children are skipped.
 */
#include "platform/assets/PrefabWriter.h"

#include "platform/assets/JsonWriter.h"
#include "platform/core/Layers.h"
#include "platform/core/MathHelper.h"

namespace platform {

using nlohmann::json;

namespace {

json Vec3(const glm::vec3& v) {
    return json::array({JsonWriter::Number(v.x), JsonWriter::Number(v.y), JsonWriter::Number(v.z)});
}

}  // namespace

json PrefabWriter::Write(const Node& root) {
    return WriteNode(root, root);
}

json PrefabWriter::WriteNode(const Node& node, const Node& root) {
    json out = json::object();
    out["name"] = node.Name();
    // Layer 0 is what the loader assumes when the key is absent. A layer without a name goes out
    // as its number, which the loader accepts as well.
    if (node.Layer() != 0) {
        std::string_view layerName = Layers::LayerToName(node.Layer());
        if (layerName.empty()) {
            out["layer"] = node.Layer();
        } else {
            out["layer"] = std::string(layerName);
        }
    }
    if (!node.ActiveSelf())
        out["active"] = false;
    if (node.LocalPosition() != glm::vec3(0.0f))
        out["position"] = Vec3(node.LocalPosition());
    const glm::quat& q = node.LocalRotation();
    if (q != glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) {
        // Euler degrees for people to read; {"w","x","y","z"} would be exact but opaque.
        out["rotation"] = Vec3(ToEulerDegrees(q));
    }
    if (node.LocalScale() != glm::vec3(1.0f))
        out["scale"] = Vec3(node.LocalScale());
    // The count includes destroyed components, so the array can come out empty.
    if (node.ComponentCount() > 0) {
        json components = json::array();
        for (std::size_t i = 0; i < node.ComponentCount(); ++i) {
            Component* c = node.ComponentAt(i);
            if (c->IsDestroyed())
                continue;
            JsonWriter writer(&root);
            c->Reflect(writer);
            json fields = writer.Take();
            // Added after the component's own fields have been taken, so these two keys hold the
            // loader's values whatever Reflect wrote.
            fields["type"] = std::string(c->TypeName());
            if (!c->Enabled())
                fields["enabled"] = false;
            components.push_back(std::move(fields));
        }
        out["components"] = std::move(components);
    }
    if (node.ChildCount() > 0) {
        json children = json::array();
        for (std::size_t i = 0; i < node.ChildCount(); ++i) {
            if (node.Child(i)->IsDestroyed())
                continue;
            children.push_back(WriteNode(*node.Child(i), root));
        }
        out["children"] = std::move(children);
    }
    return out;
}

}  // namespace platform
