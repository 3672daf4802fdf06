#pragma once
// Fills any reflected object (a config record, a component) from JSON through its Reflect.
//
// Rules: only keys present in the JSON are read, so a missing key keeps the field's default;
// a key that no field visits is an error (it is a typo or a field that was renamed); a value
// of the wrong type is an error. Every error is one DataError naming the file, the node and
// component when reading a prefab, and the field path:
//   Levels/Level1.json: node "Level/Road/Food3": component Food: field "value": expected a number,
//   got a string
//
// Value forms: bool, numbers (an int field takes only whole numbers), strings; vec2/3/4 as
// arrays of numbers, a vec4 colour also as "#RRGGBB" or "#RRGGBBAA"; a quaternion as Euler
// degrees [x, y, z] (EulerDegrees order) or {"w", "x", "y", "z"}; enums by name or number; a
// curve as {"keys": [[time, value, inTangent, outTangent], ...]} or the bare array of keys,
// a tangent of "inf" or "-inf" making a step; asset references as resource paths;
// node references as a path relative to the prefab root ("" or "." is the root,
// "Head/Jaw"); component references as "path" (the first component on that node whose type
// fits the field) or "path:TypeName". null clears a reference.
//
// References need the whole prefab tree, so a prefab is read in two passes over the same
// JSON: Mode::Prefab reads the values and only checks that references are strings;
// Mode::References, once the tree is built, resolves them against the root and touches
// nothing else. Mode::Record refuses node and component references.
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Reflect.h"

namespace platform {

// Where authored data came from, for error messages. Empty parts are left out.
struct DataLocation {
    std::string file;       // "Levels/Level1.json"
    std::string node;       // path from the prefab root, "Level/Road/Food3"
    std::string component;  // the component's type name

    // "file: node "n": component C: " followed by `what`.
    std::string Describe(std::string_view what) const;
};

class JsonReader final : public FieldVisitor {
public:
    enum class Mode { Record, Prefab, References };

    // `object` must outlive the reader. `root` is the prefab root; needed in References mode.
    JsonReader(const nlohmann::json& object, DataLocation where, Mode mode = Mode::Record,
               const Node* root = nullptr);

    // Keys of the top-level object that belong to the caller (a component's "type").
    void SetReserved(std::vector<std::string> keys) { _reserved = std::move(keys); }

    // Visits the target's fields, then reports the first key that no field took.
    template <class T>
    void Read(T& target) {
        Begin();
        target.Reflect(*this);
        Finish();
    }

    // A record from one JSON object.
    template <class T>
    static void ReadRecord(const nlohmann::json& object, T& record, DataLocation where) {
        JsonReader reader(object, std::move(where));
        reader.Read(record);
    }

    // One message for a fault in the field `name` of the record being read.
    [[noreturn]] void Fail(std::string_view name, std::string_view problem) const;

    // For the bounds a record checks at the end of its Reflect: when `v` is reading a data file
    // and `value` is outside [lo, hi] (or not a number), fails on the field `name`
    // ("must be from 1 to 128, got 100000000"); otherwise does nothing.
    static void RequireRange(FieldVisitor& v, std::string_view name, double value, double lo,
                             double hi);

    // "a string", "an array", "null"...: the kind of a JSON value in messages.
    static std::string_view KindOf(const nlohmann::json& value);

    void Field(std::string_view name, bool& v) override;
    void Field(std::string_view name, int& v) override;
    void Field(std::string_view name, float& v) override;
    void Field(std::string_view name, std::string& v) override;
    void Field(std::string_view name, glm::vec2& v) override;
    void Field(std::string_view name, glm::vec3& v) override;
    void Field(std::string_view name, glm::vec4& v) override;
    void Field(std::string_view name, glm::quat& v) override;
    void Field(std::string_view name, Curve& v) override;
    void EnumField(std::string_view name, int& v, const char* const* names, int count) override;
    void NodeField(std::string_view name, Node*& v) override;
    void ComponentField(std::string_view name, Component*& v,
                        bool (*accepts)(const Component*)) override;
    void AssetField(std::string_view name, AssetRefBase& v) override;
    bool BeginRecord(std::string_view name) override;
    void EndRecord() override;
    std::size_t BeginArray(std::string_view name, std::size_t currentSize) override;
    void BeginElement(std::size_t index) override;
    void EndElement() override;
    void EndArray() override;

private:
    enum class Kind { Object, Array, Element };
    struct Frame {
        const nlohmann::json* value = nullptr;
        Kind kind = Kind::Object;
        std::string name;                      // the field that holds this object or array
        std::size_t index = 0;                 // for elements
        std::vector<std::string> visited;      // field names the Reflect asked for
        std::vector<const std::string*> used;  // keys of the object that were taken
    };

    void Begin();
    void Finish();
    // The JSON value of a field, or null when the key is absent.
    const nlohmann::json* Lookup(std::string_view name);
    void CheckUnknownKeys(const Frame& frame) const;
    std::string FieldPath(std::string_view name) const;
    bool ValuesPass() const { return _mode != Mode::References; }
    // The reference path of a node or component field, or false when it is absent or null.
    bool ReferencePath(std::string_view name, const nlohmann::json* value, std::string& path) const;

    template <int N>
    void ReadVector(std::string_view name, const nlohmann::json& j, glm::vec<N, float>& v) const;
    float ReadNumber(std::string_view name, const nlohmann::json& j) const;

    const nlohmann::json& _object;
    DataLocation _where;
    Mode _mode;
    const Node* _root;
    std::vector<std::string> _reserved;
    std::vector<Frame> _frames;
};

}  // namespace platform
