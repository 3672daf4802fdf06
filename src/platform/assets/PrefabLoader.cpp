/*
 * Builds a node tree from a prefab's JSON in two passes. BuildNode recurses through the children,
 * creating each node or copying it from a nested prefab, then applies its properties, overrides,
 * components and children in that order. Each component read on the way is queued in `_pending`,
 * and once the tree is complete Build reads the queue again to resolve references. `_file` and
 * `_pending` belong to the build in progress, so a second Build on the same loader must not start
 * before the first returns. Faults found here leave through Fail as an exception, and the partly
 * built tree is released.
 */
#include "platform/assets/PrefabLoader.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>

#include "platform/core/DataLimits.h"
#include "platform/core/Errors.h"
#include "platform/core/Layers.h"
#include "platform/core/TreeCopy.h"

namespace platform {

using nlohmann::json;

namespace {

// One node property read through JsonReader, so its messages match every other field's.
template <class T>
struct OneField {
    // Serves as both the JSON key and the visited field name, so the reader finds the value and
    // names the right field in errors.
    const char* key;
    T& value;
    void Reflect(FieldVisitor& v) { v(key, value); }
};

// Copies the one key into an object of its own, because the reader rejects keys that no field
// visits and would stop at the node's other keys. The key must be present: `at` throws the
// library's own exception otherwise, so callers check `contains` first.
template <class T>
void ReadProperty(const json& object, const char* key, T& value, const DataLocation& where) {
    json single = json::object();
    single[key] = object.at(key);
    OneField<T> field{key, value};
    JsonReader::ReadRecord(single, field, where);
}

// Accepted on a node and in an override entry alike, except that ApplyOverrides refuses "name".
constexpr std::string_view kNodeKeys[] = {"name",     "layer",    "active",
                                          "position", "rotation", "scale"};
// Structure keys, refused inside an override entry, where they would otherwise be taken for
// component type names.
constexpr std::string_view kTreeKeys[] = {"components", "children", "prefab", "overrides"};

bool IsOneOf(std::string_view key, const std::vector<std::string_view>& keys) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Nodes on a path from the root ("" is above the root, "Level" is the root): names hold no '/'.
int DepthOf(const std::string& path) {
    // "Level/Road" has one slash and so counts as 2 nodes.
    return path.empty() ? 0 : 1 + static_cast<int>(std::count(path.begin(), path.end(), '/'));
}

// "Levels/Level1.json" gives "Level1", the root's name when the file sets none.
std::string FileStem(const std::string& file) {
    return std::filesystem::path(file).stem().string();
}

}  // namespace

// `nested` may be null; a node with "prefab" then fails in BuildNode.
PrefabLoader::PrefabLoader(const ComponentRegistry& registry, PrefabSource* nested)
    : _registry(registry), _nested(nested) {}

// Always throws, and callers rely on it: the code after a failed check uses the value as if it
// were valid.
void PrefabLoader::Fail(const std::string& nodePath, std::string_view problem) const {
    throw DataError(DataLocation{_file, nodePath, {}}.Describe(problem));
}

// `document` must stay alive and unchanged during the call, because the queue holds pointers to
// the component objects inside it.
std::unique_ptr<Node> PrefabLoader::Build(const json& document, const std::string& file) {
    _file = file;
    // A build that threw may have left entries pointing at components that no longer exist.
    _pending.clear();
    auto root = BuildNode(document, {}, true);
    // Second pass: every node exists now, so references may point anywhere in the file's tree.
    for (const PendingReferences& p : _pending) {
        // The root passed here is this file's own root, so references written in the file,
        // including those in overrides, are resolved from it and not from a nested instance.
        JsonReader reader(*p.object,
                          DataLocation{_file, p.nodePath, std::string(p.component->TypeName())},
                          JsonReader::Mode::References, root.get());
        reader.Read(*p.component);
    }
    // The entries point into the caller's document, which may be gone after the return.
    _pending.clear();
    return root;
}

// Changes only the properties whose keys are present, so the same code serves new nodes and
// overrides of copied ones. `extraKeys` are the further keys the caller handles itself.
void PrefabLoader::ApplyNodeProperties(Node& node, const json& object, const std::string& path,
                                       const std::vector<std::string_view>& extraKeys) {
    DataLocation where{_file, path, {}};
    // Checked before anything is set. "name" passes as known but is not applied here, since
    // BuildNode handles it.
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& key = it.key();
        bool known =
            std::find(std::begin(kNodeKeys), std::end(kNodeKeys), key) != std::end(kNodeKeys);
        if (!known && !IsOneOf(key, extraKeys)) {
            Fail(path, fmt::format("unknown key \"{}\"", key));
        }
    }
    if (object.contains("active")) {
        bool active = true;
        ReadProperty(object, "active", active, where);
        node.SetActive(active);
    }
    if (object.contains("layer")) {
        const json& l = object["layer"];
        int layer = -1;
        if (l.is_string()) {
            // A negative result means that no layer has this name.
            layer = Layers::NameToLayer(l.get<std::string>());
            if (layer < 0)
                Fail(path, fmt::format("field \"layer\": no layer named {}", l.dump()));
        } else if (l.is_number_integer() || l.is_number_unsigned()) {
            long long number = l.get<long long>();
            layer = static_cast<int>(number);
            // The range is tested on the wide number, not on the int: 4294967297 would be cut to 1
            // and pass as a layer.
            if (number < 0 || number >= Layers::Count) {
                Fail(path, fmt::format("field \"layer\": {} is not a layer (0 to {})", l.dump(),
                                       Layers::Count - 1));
            }
        } else {
            Fail(path, fmt::format("field \"layer\": expected a layer name or number, got {}",
                                   JsonReader::KindOf(l)));
        }
        node.SetLayer(layer);
    }
    if (object.contains("position")) {
        glm::vec3 p = node.LocalPosition();
        ReadProperty(object, "position", p, where);
        node.SetLocalPosition(p);
    }
    if (object.contains("rotation")) {
        glm::quat q = node.LocalRotation();
        ReadProperty(object, "rotation", q, where);
        node.SetLocalRotation(q);
    }
    if (object.contains("scale")) {
        const json& s = object["scale"];
        glm::vec3 scale = node.LocalScale();
        // A single number scales all axes alike: 2 becomes (2, 2, 2).
        if (s.is_number()) {
            float uniform = 1.0f;
            ReadProperty(object, "scale", uniform, where);
            scale = glm::vec3(uniform);
        } else {
            ReadProperty(object, "scale", scale, where);
        }
        node.SetLocalScale(scale);
    }
}

// Shared by new components and overrides. Only values are read here; references wait in `_pending`
// until the tree is complete.
void PrefabLoader::ReadComponent(Component& component, const json& object, const std::string& path,
                                 bool reserveType) {
    DataLocation where{_file, path, std::string(component.TypeName())};
    // Belongs to every component and not to its Reflect, so it is read apart and then reserved
    // below to keep the reader from reporting it as unknown.
    if (object.contains("enabled")) {
        bool enabled = true;
        ReadProperty(object, "enabled", enabled, where);
        component.SetEnabled(enabled);
    }
    JsonReader reader(object, where, JsonReader::Mode::Prefab);
    std::vector<std::string> reserved{"enabled"};
    // In an override the type name is the key that holds the object, so "type" is not reserved
    // there.
    if (reserveType)
        reserved.emplace_back("type");
    reader.SetReserved(std::move(reserved));
    reader.Read(component);
    // `object` must lie inside the document being built, since its address is kept until the
    // second pass. For an override it holds only the overridden fields, so references it leaves
    // out are not touched.
    _pending.push_back(PendingReferences{&component, &object, path});
}

// On a prefab instance these come in addition to the components copied from the template.
void PrefabLoader::AddComponents(Node& node, const json& object, const std::string& path) {
    auto it = object.find("components");
    if (it == object.end())
        return;
    if (!it->is_array()) {
        Fail(path, fmt::format("field \"components\": expected an array, got {}",
                               JsonReader::KindOf(*it)));
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
        const json& c = (*it)[i];
        if (!c.is_object()) {
            Fail(path, fmt::format("field \"components[{}]\": expected an object, got {}", i,
                                   JsonReader::KindOf(c)));
        }
        auto type = c.find("type");
        if (type == c.end() || !type->is_string()) {
            Fail(path,
                 fmt::format("field \"components[{}]\": a component needs \"type\", its type name",
                             i));
        }
        // A reference into the document, valid here because the JSON is not modified.
        const std::string& typeName = type->get_ref<const std::string&>();
        std::unique_ptr<Component> component = _registry.Create(typeName);
        if (!component)
            Fail(path, fmt::format("unknown component type \"{}\"", typeName));
        // The node takes ownership before the fields are read, so the raw pointer can stay in the
        // queue as long as the tree lives.
        Component* raw = node.AddComponent(std::move(component));
        ReadComponent(*raw, c, path, true);
    }
}

// On a prefab instance these children join the ones copied from the template.
void PrefabLoader::AddChildren(Node& node, const json& object, const std::string& path) {
    auto it = object.find("children");
    if (it == object.end())
        return;
    if (!it->is_array()) {
        Fail(path,
             fmt::format("field \"children\": expected an array, got {}", JsonReader::KindOf(*it)));
    }
    // `path` becomes the child's parent path, which also gives BuildNode its depth.
    for (const json& child : *it)
        node.AddChild(BuildNode(child, path, false));
}

// `parentPath` is empty only for the root. Faults found before the node has a usable name are
// reported at the parent.
std::unique_ptr<Node> PrefabLoader::BuildNode(const json& object, const std::string& parentPath,
                                              bool isRoot) {
    if (!object.is_object()) {
        Fail(parentPath, fmt::format("expected a node object, got {}", JsonReader::KindOf(object)));
    }
    std::unique_ptr<Node> node;
    std::string prefab;
    auto prefabKey = object.find("prefab");
    std::string name = isRoot ? FileStem(_file) : std::string("Node");
    auto nameKey = object.find("name");
    if (nameKey != object.end()) {
        if (!nameKey->is_string()) {
            Fail(parentPath, fmt::format("field \"name\": expected a string, got {}",
                                         JsonReader::KindOf(*nameKey)));
        }
        name = nameKey->get<std::string>();
        // '/' separates names in reference and override paths, so a name containing it could not
        // be addressed.
        if (name.empty() || name.find('/') != std::string::npos) {
            Fail(parentPath,
                 fmt::format("field \"name\": {} cannot be a node name (empty or with '/')",
                             nameKey->dump()));
        }
    }
    if (prefabKey != object.end()) {
        if (!prefabKey->is_string()) {
            Fail(parentPath, fmt::format("field \"prefab\": expected a resource path, got {}",
                                         JsonReader::KindOf(*prefabKey)));
        }
        prefab = prefabKey->get<std::string>();
        // Only for messages: without a "name" key it ends in the default name, as the template's
        // name is not known yet.
        std::string at = parentPath.empty() ? name : parentPath + "/" + name;
        if (!_nested)
            Fail(at, fmt::format("nested prefab \"{}\" cannot be loaded here", prefab));
        // Holding the shared pointer keeps the template alive until it has been copied. The result
        // is dereferenced unchecked, so the source must throw on failure and not return null.
        std::shared_ptr<const Node> nestedTemplate =
            _nested->NestedPrefab(prefab, DataLocation{_file, at, {}});
        // Each file is shallow (its JSON depth is bounded), but instances inside instances add
        // up; the whole tree must stay walkable.
        const int height = DepthOf(parentPath) + TreeHeight(*nestedTemplate);
        if (height > DataLimits::kMaxNodeDepth) {
            Fail(at, fmt::format("nested prefab \"{}\" makes the tree {} nodes deep (at most {})",
                                 prefab, height, DataLimits::kMaxNodeDepth));
        }
        // Each instance gets its own nodes, so the changes below leave the shared template as it
        // was.
        node = CopyTree(*nestedTemplate);
        if (nameKey == object.end())
            name = node->Name();
    } else {
        // The 1 is the node about to be created.
        if (DepthOf(parentPath) + 1 > DataLimits::kMaxNodeDepth) {
            Fail(parentPath,
                 fmt::format("children nested deeper than {} nodes", DataLimits::kMaxNodeDepth));
        }
        node = Node::Create(name);
    }
    // Needed for an instance, whose copied root still carries the template's name when the file
    // gives another.
    node->SetName(name);
    // Built again because `name` may have been replaced by the template's since `at` was made.
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;

    std::vector<std::string_view> treeKeys{"components", "children"};
    if (!prefab.empty()) {
        treeKeys.push_back("prefab");
        treeKeys.push_back("overrides");
    } else if (object.contains("overrides")) {
        Fail(path, "\"overrides\" belongs to a prefab instance (a node with \"prefab\")");
    }
    // The instance's own keys go first, so an override for "" or "." that sets the same property
    // wins.
    ApplyNodeProperties(*node, object, path, treeKeys);
    if (!prefab.empty()) {
        // Runs before components and children are added, so overrides can address only what came
        // from the template, not what this file adds to the instance.
        auto overrides = object.find("overrides");
        if (overrides != object.end())
            ApplyOverrides(*node, *overrides, path, prefab);
    }
    AddComponents(*node, object, path);
    AddChildren(*node, object, path);
    return node;
}

// Each key is a node path relative to the instance root, and its value mixes node properties with
// objects named after component types.
void PrefabLoader::ApplyOverrides(Node& instance, const json& overrides, const std::string& path,
                                  const std::string& prefab) {
    if (!overrides.is_object()) {
        Fail(path, fmt::format("field \"overrides\": expected an object of paths, got {}",
                               JsonReader::KindOf(overrides)));
    }
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        const std::string& relative = it.key();
        Node* target = instance.Find(relative);
        if (!target)
            Fail(path, fmt::format("overrides: no node \"{}\" in prefab \"{}\"", relative, prefab));
        const bool self = relative.empty() || relative == ".";
        // For the instance "Level/Enemy", the key "Head/Jaw" is reported as
        // "Level/Enemy/Head/Jaw", and "." as "Level/Enemy".
        const std::string targetPath = self ? path : path + "/" + relative;
        const json& changes = it.value();
        if (!changes.is_object()) {
            Fail(targetPath,
                 fmt::format("overrides: expected an object, got {}", JsonReader::KindOf(changes)));
        }
        // Keys that are not node properties name components on the target node.
        std::vector<std::string_view> componentKeys;
        for (auto c = changes.begin(); c != changes.end(); ++c) {
            const std::string& key = c.key();
            if (std::find(std::begin(kNodeKeys), std::end(kNodeKeys), key) != std::end(kNodeKeys))
                continue;
            // Must come before the key is collected, or "children" would be reported as a missing
            // component instead.
            if (std::find(std::begin(kTreeKeys), std::end(kTreeKeys), key) != std::end(kTreeKeys)) {
                Fail(targetPath, fmt::format("overrides: \"{}\" cannot be overridden", key));
            }
            // A view of the key inside the document, which stays valid because the JSON is not
            // changed.
            componentKeys.push_back(key);
        }
        // References into the instance are written with its names, so names stay fixed.
        if (changes.contains("name"))
            Fail(targetPath, "overrides: a node's name cannot be overridden");
        // The component names are passed as extra keys, so the unknown-key check lets them through
        // to the loop below.
        ApplyNodeProperties(*target, changes, targetPath, componentKeys);
        for (std::string_view typeName : componentKeys) {
            Component* component = nullptr;
            // Stops at the first match, so with two components of one type only the first can be
            // overridden.
            for (std::size_t i = 0; i < target->ComponentCount() && !component; ++i) {
                if (target->ComponentAt(i)->TypeName() == typeName)
                    component = target->ComponentAt(i);
            }
            if (!component) {
                Fail(
                    targetPath,
                    fmt::format(
                        "overrides: \"{}\" is neither a node property nor a component on this node",
                        typeName));
            }
            // The key came from iterating `changes`, so it exists, which the library's const
            // operator[] requires.
            const json& fields = changes[std::string(typeName)];
            if (!fields.is_object()) {
                Fail(targetPath,
                     fmt::format("overrides: component {}: expected an object of fields, got {}",
                                 typeName, JsonReader::KindOf(fields)));
            }
            // Reads onto the copied component, so fields the override leaves out keep the
            // template's values.
            ReadComponent(*component, fields, targetPath, false);
        }
    }
}

}  // namespace platform
