/*
 * Builds a JSON tree while an object's Reflect calls the visitor methods. The top of `_stack`
 * points at the value being filled, and Slot turns a field name into a place inside it. Records,
 * arrays and elements push a pointer when they begin and pop it when they end, so the calls must
 * be strictly paired. Take hands over the finished tree and resets the writer.
 */
#include "platform/assets/JsonWriter.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/core/Curve.h"
#include "platform/core/MathHelper.h"
#include "platform/core/Node.h"

namespace platform {

using nlohmann::json;

// The stack is reset too, because pointers pushed during writing lead into the tree that was just
// moved out.
json JsonWriter::Take() {
    json out = std::move(_top);
    _top = json::object();
    _stack.assign(1, &_top);
    return out;
}

// JSON has no literal for a non-finite number, so those become strings; "inf" and "-inf" are the
// forms used for step tangents.
json JsonWriter::Number(float v) {
    if (!std::isfinite(v))
        return json(v > 0 ? "inf" : v < 0 ? "-inf" : "nan");
    // fmt prints the shortest digits that round-trip the float; as a double they would print
    // with the float's binary noise (0.1f as 0.10000000149011612).
    // The JSON parser reads it back locale-independently (strtod would honour a comma locale).
    json number = json::parse(fmt::format("{}", v));
    double d = number.get<double>();
    // Whole values become integers, so 2.0f is written as 2 and not 2.0. The bound of 1e15 keeps
    // the cast well inside long long.
    if (d == std::floor(d) && std::abs(d) < 1e15)
        return json(static_cast<long long>(d));
    return number;
}

// An empty name means the current value itself, as for an array element holding a plain number.
// Otherwise the key is created when absent, and a null element turns into an object on its first
// named field.
json& JsonWriter::Slot(std::string_view name) {
    json& current = *_stack.back();
    if (name.empty() && !current.is_object())
        return current;
    return current[std::string(name)];
}

// Climbs from `node` to `root`, then joins the names in reverse. For Level/Road/Food3 with root
// Level the chain is Food3, Road and the path "Road/Food3". The path is empty both for the root
// and on failure, so callers must test the result.
bool JsonWriter::RelativePath(const Node* root, const Node* node, std::string& path) {
    path.clear();
    if (!root || !node)
        return false;
    std::vector<const Node*> chain;
    for (const Node* n = node; n; n = n->Parent()) {
        if (n == root) {
            for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
                if (!path.empty())
                    path += '/';
                path += (*it)->Name();
            }
            return true;
        }
        chain.push_back(n);
    }
    return false;
}

void JsonWriter::Field(std::string_view name, bool& v) {
    Slot(name) = v;
}
void JsonWriter::Field(std::string_view name, int& v) {
    Slot(name) = v;
}
void JsonWriter::Field(std::string_view name, float& v) {
    Slot(name) = Number(v);
}
void JsonWriter::Field(std::string_view name, std::string& v) {
    Slot(name) = v;
}
void JsonWriter::Field(std::string_view name, glm::vec2& v) {
    Slot(name) = json::array({Number(v.x), Number(v.y)});
}
void JsonWriter::Field(std::string_view name, glm::vec3& v) {
    Slot(name) = json::array({Number(v.x), Number(v.y), Number(v.z)});
}
void JsonWriter::Field(std::string_view name, glm::vec4& v) {
    Slot(name) = json::array({Number(v.x), Number(v.y), Number(v.z), Number(v.w)});
}
void JsonWriter::Field(std::string_view name, glm::quat& v) {
    glm::vec3 e = ToEulerDegrees(v);
    Slot(name) = json::array({Number(e.x), Number(e.y), Number(e.z)});
}

void JsonWriter::Field(std::string_view name, Curve& v) {
    json keys = json::array();
    for (const Keyframe& k : v.Keys()) {
        keys.push_back(json::array(
            {Number(k.time), Number(k.value), Number(k.inTangent), Number(k.outTangent)}));
    }
    Slot(name) = json{{"keys", std::move(keys)}};
}

void JsonWriter::EnumField(std::string_view name, int& v, const char* const* names, int count) {
    // A value outside the table, or one whose name is null or empty, is written as its number so
    // that it is not lost.
    if (v >= 0 && v < count && names[v] && *names[v]) {
        Slot(name) = names[v];
    } else {
        Slot(name) = v;
    }
}

void JsonWriter::NodeField(std::string_view name, Node*& v) {
    std::string path;
    if (RelativePath(_root, v, path)) {
        Slot(name) = path.empty() ? std::string(".") : path;
    } else {
        Slot(name) = nullptr;
    }
}

void JsonWriter::ComponentField(std::string_view name, Component*& v, bool (*)(const Component*)) {
    std::string path;
    if (v && RelativePath(_root, v->node(), path)) {
        Slot(name) = fmt::format("{}:{}", path.empty() ? "." : path, v->TypeName());
    } else {
        Slot(name) = nullptr;
    }
}

void JsonWriter::AssetField(std::string_view name, AssetRefBase& v) {
    Slot(name) = v.path;
}

bool JsonWriter::BeginRecord(std::string_view name) {
    json& slot = Slot(name);
    slot = json::object();
    // The pointer stays valid while sibling keys are added, since the library's default object is
    // a map whose entries do not move.
    _stack.push_back(&slot);
    return true;
}

void JsonWriter::EndRecord() {
    _stack.pop_back();
}

std::size_t JsonWriter::BeginArray(std::string_view name, std::size_t currentSize) {
    json& slot = Slot(name);
    slot = json::array();
    // All slots are made up front: growing the array later could move the elements that `_stack`
    // points to.
    for (std::size_t i = 0; i < currentSize; ++i)
        slot.push_back(nullptr);
    _stack.push_back(&slot);
    return currentSize;
}

void JsonWriter::BeginElement(std::size_t index) {
    json& array = *_stack.back();
    _stack.push_back(&array[index]);
}

void JsonWriter::EndElement() {
    _stack.pop_back();
}

void JsonWriter::EndArray() {
    _stack.pop_back();
}

}  // namespace platform
