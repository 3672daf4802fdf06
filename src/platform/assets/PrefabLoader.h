#pragma once
// Prefabs are node trees authored as JSON. One file holds one tree; its top-level object is
// the root node. A node:
//
//   {
//     "name": "Snake",                  default: the file's name for the root, "Node" below
//     "layer": "Snake",                 a layer name (Layers.h) or a number 0-31; default 0
//     "active": true,                   default true
//     "position": [0, 0, 0],            local; default 0
//     "rotation": [0, 90, 0],           local Euler degrees, or {"w","x","y","z"}; default none
//     "scale": [1, 1, 1],               or one number for all three; default 1
//     "components": [                   in order; fields as JsonReader reads them
//       {"type": "Food", "enabled": true, "value": 2, "target": "Head"}
//     ],
//     "children": [ ...nodes... ]
//   }
//
// A node may instead be an instance of another prefab:
//
//   {
//     "prefab": "Prefabs/Game/Food",    resource path of the nested template
//     "name": "Food3",                  the other node keys as above; each replaces the
//     "position": [0, 0, 12],           template's value, absent keys keep the template's
//     "overrides": {                    by path inside the instance ("" or "." its root)
//       "Model/Glow": {
//         "active": false, "layer": 0, "position": [...], "rotation": [...], "scale": [...],
//         "Food": {"value": 3}          fields of the first component of that type there
//       }
//     },
//     "components": [...],              added after the template's own
//     "children": [...]                 added after the template's own
//   }
//
// In a component's object "type" and "enabled" belong to the loader, so no component field
// may take those names. A scene is a prefab too: its root only groups the scene's top-level
// nodes (SceneManager.h).
//
// Node references ("target": "Head/Jaw") and component references ("Head:Food") are paths
// relative to the root of the file they are written in, also inside overrides; they are
// resolved once the whole tree of the file is built, so they may point forwards. References
// inside a nested template were resolved when the template was read, and follow the copy.
//
// Every fault is one DataError naming the file, the node path from the root ("Level/Road/
// Food3"), the component and the field: an unknown key or component type, a wrong type, a
// reference that leads nowhere, a missing nested prefab, a prefab that includes itself.
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/JsonReader.h"
#include "platform/core/Node.h"

namespace platform {

// Supplies the templates of nested prefab instances (the asset store, with its cache and its
// check against a prefab including itself).
class PrefabSource {
public:
    virtual ~PrefabSource() = default;
    // The template at resource path `path`; `from` is where the instance is written. Throws
    // DataError when it cannot be had.
    virtual std::shared_ptr<const Node> NestedPrefab(const std::string& path,
                                                     const DataLocation& from) = 0;
};

class PrefabLoader {
public:
    // `nested` may be null when no nested instances are expected (they are then an error).
    PrefabLoader(const ComponentRegistry& registry, PrefabSource* nested);

    // The detached template tree of one prefab document; `file` ("Prefabs/Game/Snake.json")
    // goes into messages and names the root when the document gives no name.
    std::unique_ptr<Node> Build(const nlohmann::json& document, const std::string& file);

private:
    // A component whose JSON is read again, once the tree exists, to resolve its references.
    struct PendingReferences {
        Component* component;
        const nlohmann::json* object;
        std::string nodePath;
    };

    std::unique_ptr<Node> BuildNode(const nlohmann::json& object, const std::string& parentPath,
                                    bool isRoot);
    void ApplyNodeProperties(Node& node, const nlohmann::json& object, const std::string& path,
                             const std::vector<std::string_view>& extraKeys);
    void AddComponents(Node& node, const nlohmann::json& object, const std::string& path);
    void AddChildren(Node& node, const nlohmann::json& object, const std::string& path);
    void ApplyOverrides(Node& instance, const nlohmann::json& overrides, const std::string& path,
                        const std::string& prefab);
    void ReadComponent(Component& component, const nlohmann::json& object, const std::string& path,
                       bool reserveType);
    [[noreturn]] void Fail(const std::string& nodePath, std::string_view problem) const;

    const ComponentRegistry& _registry;
    PrefabSource* _nested;
    std::string _file;
    std::vector<PendingReferences> _pending;
};

}  // namespace platform
