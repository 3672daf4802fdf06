/*
 * Reads a JSON object into C++ fields as a visitor: the caller names each field, and the reader
 * looks it up, checks its type and range and writes it. A stack of frames tracks the current
 * position, with Begin pushing the root, the BeginRecord, BeginArray and BeginElement calls
 * pushing deeper levels, and their End counterparts popping them in reverse order. Lookup notes in
 * the current frame which names were asked for and which keys were found, and CheckUnknownKeys
 * compares these with the object when it closes. A missing field keeps its value; bad data throws
 * DataError with the full field path.
 */
#include "platform/assets/JsonReader.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "platform/assets/ResourcePath.h"
#include "platform/core/Curve.h"
#include "platform/core/DataLimits.h"
#include "platform/core/Errors.h"
#include "platform/core/MathHelper.h"
#include "platform/core/Node.h"

namespace platform {

using nlohmann::json;

// Parts that are empty are left out. With file "A.json", component "Food" and no node, the result
// is "A.json: component Food: " followed by the message.
std::string DataLocation::Describe(std::string_view what) const {
    std::string out;
    if (!file.empty())
        out += fmt::format("{}: ", file);
    if (!node.empty())
        out += fmt::format("node \"{}\": ", node);
    if (!component.empty())
        out += fmt::format("component {}: ", component);
    out += what;
    return out;
}

JsonReader::JsonReader(const json& object, DataLocation where, Mode mode, const Node* root)
    : _object(object), _where(std::move(where)), _mode(mode), _root(root) {}

// The words carry their article because they are set straight after "got" in messages.
std::string_view JsonReader::KindOf(const json& value) {
    switch (value.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return "a boolean";
        case json::value_t::string:
            return "a string";
        case json::value_t::array:
            return "an array";
        case json::value_t::object:
            return "an object";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float:
            return "a number";
        default:
            return "an unreadable value";
    }
}

// Must come before the field calls: Lookup uses the last frame and Finish the first, so both need
// this one.
void JsonReader::Begin() {
    _frames.clear();
    if (!_object.is_object()) {
        throw DataError(
            _where.Describe(fmt::format("expected an object, got {}", KindOf(_object))));
    }
    _frames.push_back(Frame{&_object, Kind::Object, {}, 0, {}, {}});
}

void JsonReader::Finish() {
    // Checked at the end, since only then has the caller named all its fields.
    if (ValuesPass())
        CheckUnknownKeys(_frames.front());
    _frames.clear();
}

// Array "items", element 2 and field "speed" give "items[2].speed". An index is joined without a
// dot, and empty names add nothing, so a record opened without a name inside an element leaves no
// trace in the path.
std::string JsonReader::FieldPath(std::string_view name) const {
    std::string path;
    auto append = [&path](std::string_view part) {
        if (part.empty())
            return;
        if (!path.empty())
            path += '.';
        path += part;
    };
    // Frame 0 is the root object, which has no name.
    for (std::size_t i = 1; i < _frames.size(); ++i) {
        const Frame& f = _frames[i];
        if (f.kind == Kind::Element) {
            path += fmt::format("[{}]", f.index);
        } else {
            append(f.name);
        }
    }
    append(name);
    return path;
}

// Throws on both paths. Callers depend on that: they go on to use the value without a return after
// Fail.
void JsonReader::Fail(std::string_view name, std::string_view problem) const {
    std::string path = FieldPath(name);
    if (path.empty())
        throw DataError(_where.Describe(problem));
    throw DataError(_where.Describe(fmt::format("field \"{}\": {}", path, problem)));
}

// Works on a plain FieldVisitor so that shared field code can call it; a visitor that is not a
// JsonReader ignores a value out of range. Both bounds are inclusive, and NaN fails the
// comparison, so the reader reports it.
void JsonReader::RequireRange(FieldVisitor& v, std::string_view name, double value, double lo,
                              double hi) {
    if (value >= lo && value <= hi)
        return;
    if (auto* reader = dynamic_cast<JsonReader*>(&v))
        reader->Fail(name, fmt::format("must be from {} to {}, got {}", lo, hi, value));
}

// Returns null for a missing key, which callers take as "keep the present value". In an element
// frame the name is ignored and the element itself is returned, so the same Field calls serve both
// object members and array entries.
const json* JsonReader::Lookup(std::string_view name) {
    Frame& f = _frames.back();
    if (f.kind == Kind::Element)
        return f.value;
    if (f.kind == Kind::Array)
        Fail(name, "internal: field visited outside an element");
    // Noted before the search, so that fields absent from the data still appear in the list of
    // known names.
    f.visited.emplace_back(name);
    auto it = f.value->find(std::string(name));
    if (it == f.value->end())
        return nullptr;
    // Points at the key inside the document, not at a copy, so the document must stay alive and
    // unchanged until the frame is closed.
    f.used.push_back(&it.key());
    return &*it;
}

void JsonReader::CheckUnknownKeys(const Frame& frame) const {
    // Reserved keys are accepted only in the root object; the same key in a nested record is
    // unknown.
    const bool top = _frames.size() == 1;
    for (auto it = frame.value->begin(); it != frame.value->end(); ++it) {
        const std::string& key = it.key();
        bool taken = false;
        for (const std::string* u : frame.used)
            taken = taken || *u == key;
        if (top) {
            for (const std::string& r : _reserved)
                taken = taken || r == key;
        }
        if (taken)
            continue;
        // The message names the fields that exist, so a typo is spotted at a glance.
        std::string known;
        for (const std::string& v : frame.visited) {
            // A name visited twice is listed once. The quotes are part of the search, so "x" is
            // not taken as present just because "max" is.
            if (known.find(fmt::format("\"{}\"", v)) != std::string::npos)
                continue;
            if (!known.empty())
                known += ", ";
            known += fmt::format("\"{}\"", v);
        }
        // Only the innermost frame is ever checked, so the path of the frames is the key's.
        std::string path = FieldPath(key);
        throw DataError(
            _where.Describe(fmt::format("field \"{}\": unknown field{}", path,
                                        known.empty() ? std::string(" (this record has no fields)")
                                                      : fmt::format(" (known: {})", known))));
    }
}

// The value is checked as a double before it is narrowed: 1e39 is a fine double but exceeds the
// largest float, about 3.4e38, and is refused. The name is needed just for the message.
float JsonReader::ReadNumber(std::string_view name, const json& j) const {
    if (!j.is_number())
        Fail(name, fmt::format("expected a number, got {}", KindOf(j)));
    double d = j.get<double>();
    if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max()) {
        Fail(name, fmt::format("{} is out of range for a float", j.dump()));
    }
    return static_cast<float>(d);
}

void JsonReader::Field(std::string_view name, bool& v) {
    const json* j = Lookup(name);
    if (!j || !ValuesPass())
        return;
    if (!j->is_boolean())
        Fail(name, fmt::format("expected true or false, got {}", KindOf(*j)));
    v = j->get<bool>();
}

void JsonReader::Field(std::string_view name, int& v) {
    const json* j = Lookup(name);
    if (!j || !ValuesPass())
        return;
    if (!j->is_number())
        Fail(name, fmt::format("expected a number, got {}", KindOf(*j)));
    double d = j->get<double>();
    // 3.0 is accepted as 3, while 3.5 is refused rather than rounded.
    if (j->is_number_float() && std::floor(d) != d) {
        Fail(name, fmt::format("expected a whole number, got {}", j->dump()));
    }
    // Must come before the casts below, since converting a double that does not fit into an int is
    // undefined.
    if (d < static_cast<double>(std::numeric_limits<int>::min()) ||
        d > static_cast<double>(std::numeric_limits<int>::max())) {
        Fail(name, fmt::format("{} is out of range for an int", j->dump()));
    }
    v = j->is_number_float() ? static_cast<int>(d) : static_cast<int>(j->get<long long>());
}

void JsonReader::Field(std::string_view name, float& v) {
    const json* j = Lookup(name);
    if (!j || !ValuesPass())
        return;
    v = ReadNumber(name, *j);
}

void JsonReader::Field(std::string_view name, std::string& v) {
    const json* j = Lookup(name);
    if (!j || !ValuesPass())
        return;
    if (!j->is_string())
        Fail(name, fmt::format("expected a string, got {}", KindOf(*j)));
    v = j->get<std::string>();
}

// Fills a local vector first, so v is unchanged if an element fails. The length must match
// exactly: two numbers for a vec3 are an error, with no padding by zeros.
template <int N>
void JsonReader::ReadVector(std::string_view name, const json& j, glm::vec<N, float>& v) const {
    if (!j.is_array() || j.size() != static_cast<std::size_t>(N)) {
        std::string got =
            j.is_array() ? fmt::format("an array of {}", j.size()) : std::string(KindOf(j));
        Fail(name, fmt::format("expected an array of {} numbers, got {}", N, got));
    }
    glm::vec<N, float> out;
    for (int i = 0; i < N; ++i) {
        const json& e = j[static_cast<std::size_t>(i)];
        if (!e.is_number()) {
            Fail(name,
                 fmt::format("expected an array of {} numbers, element {} is {}", N, i, KindOf(e)));
        }
        out[i] = ReadNumber(name, e);
    }
    v = out;
}

void JsonReader::Field(std::string_view name, glm::vec2& v) {
    const json* j = Lookup(name);
    if (j && ValuesPass())
        ReadVector<2>(name, *j, v);
}

void JsonReader::Field(std::string_view name, glm::vec3& v) {
    const json* j = Lookup(name);
    if (j && ValuesPass())
        ReadVector<3>(name, *j, v);
}

namespace {

// Returns -1 for a character that is not a hex digit; the caller tests for a negative value.
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "#RRGGBB" or "#RRGGBBAA"; false for anything else.
bool ParseHexColour(const std::string& s, glm::vec4& out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
        return false;
    // Alpha starts at 1, so the six-digit form gives an opaque colour.
    float c[4] = {0, 0, 0, 1};
    // Each step takes two digits after the '#'. Length 7 runs i = 0 to 2 and length 9 runs i = 0
    // to 3, so neither the string nor c is overrun.
    for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        int hi = HexDigit(s[1 + i * 2]);
        int lo = HexDigit(s[2 + i * 2]);
        if (hi < 0 || lo < 0)
            return false;
        // In "#FF8000" the second pair is 8 * 16 + 0 = 128, which becomes 128 / 255, about 0.502.
        c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = glm::vec4(c[0], c[1], c[2], c[3]);
    return true;
}

}  // namespace

// Takes a hex string or an array of exactly four numbers. Array numbers are stored as they are,
// without the division by 255 that hex pairs get, and may lie outside 0 to 1.
void JsonReader::Field(std::string_view name, glm::vec4& v) {
    const json* j = Lookup(name);
    if (!j || !ValuesPass())
        return;
    if (j->is_string()) {
        if (!ParseHexColour(j->get<std::string>(), v)) {
            Fail(name,
                 fmt::format("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got {}", j->dump()));
        }
        return;
    }
    ReadVector<4>(name, *j, v);
}

// Takes an array of three Euler angles in degrees or an object with w, x, y and z. The object form
// is normalised, so its numbers need not have length 1.
void JsonReader::Field(std::string_view name, glm::quat& v) {
    const json* j = Lookup(name);
    if (!j || !ValuesPass())
        return;
    if (j->is_array()) {
        glm::vec3 euler;
        // Tested ahead of ReadVector, which would also refuse the length but would not mention the
        // object form.
        if (j->size() != 3) {
            Fail(name,
                 fmt::format("expected Euler degrees [x, y, z] or {{\"w\", \"x\", \"y\", \"z\"}}, "
                             "got an array of {}",
                             j->size()));
        }
        ReadVector<3>(name, *j, euler);
        v = EulerDegrees(euler);
        return;
    }
    if (!j->is_object()) {
        Fail(name, fmt::format(
                       "expected Euler degrees [x, y, z] or {{\"w\", \"x\", \"y\", \"z\"}}, got {}",
                       KindOf(*j)));
    }
    float q[4];
    // The order matters: q is filled in it, and the glm::quat constructor below takes w first.
    const char* keys[4] = {"w", "x", "y", "z"};
    for (int i = 0; i < 4; ++i) {
        auto it = j->find(keys[i]);
        if (it == j->end())
            Fail(name, fmt::format("quaternion lacks \"{}\"", keys[i]));
        q[i] = ReadNumber(fmt::format("{}.{}", name, keys[i]), *it);
    }
    // All four keys were found above, so another size means there are extra ones. They have to be
    // caught here, because no frame is pushed for this object and CheckUnknownKeys does not see
    // inside it.
    if (j->size() != 4)
        Fail(name, "a quaternion has exactly the keys \"w\", \"x\", \"y\", \"z\"");
    glm::quat out(q[0], q[1], q[2], q[3]);
    // Normalising divides by the length, so a value near zero would give a meaningless rotation.
    if (glm::length(out) < 1e-6f)
        Fail(name, "quaternion of length 0");
    v = glm::normalize(out);
}

// Accepts {"keys": [...]} or the bare array. The curve is assigned after all keys have been read,
// so a bad key leaves v as it was.
void JsonReader::Field(std::string_view name, Curve& v) {
    const json* j = Lookup(name);
    if (!j || !ValuesPass())
        return;
    const json* keys = j;
    if (j->is_object()) {
        auto it = j->find("keys");
        if (it == j->end() || j->size() != 1) {
            Fail(name, "a curve object has exactly one key, \"keys\"");
        }
        keys = &*it;
    }
    if (!keys->is_array()) {
        Fail(name, fmt::format("expected a curve {{\"keys\": [[time, value, inTangent, "
                               "outTangent], ...]}}, got {}",
                               KindOf(*j)));
    }
    // Tested before the reserve below, so the data cannot ask for an unbounded allocation.
    if (keys->size() > DataLimits::kMaxArrayElements) {
        Fail(name, fmt::format("a curve of {} keys, more than the {} allowed", keys->size(),
                               DataLimits::kMaxArrayElements));
    }
    std::vector<Keyframe> frames;
    frames.reserve(keys->size());
    for (std::size_t i = 0; i < keys->size(); ++i) {
        const json& k = (*keys)[i];
        // Gives paths such as "size.keys[2]", although the data may be a bare array without
        // "keys".
        std::string where = fmt::format("{}.keys[{}]", name, i);
        if (!k.is_array() || k.size() != 4) {
            Fail(where, fmt::format("expected [time, value, inTangent, outTangent], got {}",
                                    k.is_array() ? fmt::format("an array of {}", k.size())
                                                 : std::string(KindOf(k))));
        }
        float f[4];
        for (std::size_t e = 0; e < 4; ++e) {
            const json& x = k[e];
            // JSON has no literal for infinity, so the two tangents, entries 2 and 3, may be the
            // strings "inf" or "-inf". Time and value must be finite numbers; another string falls
            // through to ReadNumber, which refuses it.
            if (e >= 2 && x.is_string()) {
                const std::string& s = x.get_ref<const std::string&>();
                if (s == "inf" || s == "-inf") {
                    f[e] = s == "inf" ? std::numeric_limits<float>::infinity()
                                      : -std::numeric_limits<float>::infinity();
                    continue;
                }
            }
            f[e] = ReadNumber(where, x);
        }
        frames.push_back(Keyframe{f[0], f[1], f[2], f[3]});
    }
    v = Curve(std::move(frames));
}

// Accepts a name or its index. Null or empty entries in names are gaps: they are left out of the
// message and match no string, but keep their position. With names "A", null, "C", the string "C"
// gives 2, and the number 1 is still accepted.
void JsonReader::EnumField(std::string_view name, int& v, const char* const* names, int count) {
    const json* j = Lookup(name);
    if (!j || !ValuesPass())
        return;
    std::string valid;
    for (int i = 0; i < count; ++i) {
        if (!names[i] || !*names[i])
            continue;
        if (!valid.empty())
            valid += ", ";
        valid += names[i];
    }
    if (j->is_string()) {
        const std::string& s = j->get_ref<const std::string&>();
        for (int i = 0; i < count; ++i) {
            if (names[i] && *names[i] && s == names[i]) {
                v = i;
                return;
            }
        }
        Fail(name, fmt::format("\"{}\" is not one of {}", s, valid));
    }
    // Floats do not get here, so 1.0 is refused although an int field would take it.
    if (j->is_number_integer() || j->is_number_unsigned()) {
        long long n = j->get<long long>();
        if (n < 0 || n >= count)
            Fail(name, fmt::format("{} is not a value of the enum (0 to {})", n, count - 1));
        v = static_cast<int>(n);
        return;
    }
    Fail(name, fmt::format("expected a name ({}) or a number, got {}", valid, KindOf(*j)));
}

// Returns false when the field is absent or null, which callers tell apart by testing j
// themselves. The type is checked in whatever mode gets this far, so a wrong type fails even
// before references are resolved.
bool JsonReader::ReferencePath(std::string_view name, const json* j, std::string& path) const {
    if (!j || j->is_null())
        return false;
    if (_mode == Mode::Record) {
        Fail(name, "node and component references are only allowed in prefabs");
    }
    if (!j->is_string()) {
        Fail(name, fmt::format("expected a path in the prefab (a string), got {}", KindOf(*j)));
    }
    path = j->get<std::string>();
    return true;
}

void JsonReader::NodeField(std::string_view name, Node*& v) {
    const json* j = Lookup(name);
    std::string path;
    bool present = ReferencePath(name, j, path);
    // Outside Mode::References the field has now been noted and its type checked, which is all
    // that can be done before the target is looked up. An absent field keeps its pointer; an
    // explicit null below clears it.
    if (_mode != Mode::References || !j)
        return;
    if (!present) {
        v = nullptr;
        return;
    }
    Node* target = _root ? _root->Find(path) : nullptr;
    if (!target)
        Fail(name, fmt::format("no node \"{}\" in the prefab", path));
    v = target;
}

// The text is a node path with an optional ":Type" suffix. "Body/Head:Sprite" looks on node
// Body/Head for a component whose TypeName is Sprite, while "Body/Head" alone takes the first
// component that the field accepts.
void JsonReader::ComponentField(std::string_view name, Component*& v,
                                bool (*accepts)(const Component*)) {
    const json* j = Lookup(name);
    std::string path;
    bool present = ReferencePath(name, j, path);
    if (_mode != Mode::References || !j)
        return;
    if (!present) {
        v = nullptr;
        return;
    }
    std::string nodePath = path;
    std::string typeName;
    // Searches from the end, so a colon earlier in the text stays part of the node path.
    std::size_t colon = path.rfind(':');
    if (colon != std::string::npos) {
        nodePath = path.substr(0, colon);
        typeName = path.substr(colon + 1);
    }
    Node* target = _root ? _root->Find(nodePath) : nullptr;
    if (!target)
        Fail(name, fmt::format("no node \"{}\" in the prefab", nodePath));
    for (std::size_t i = 0; i < target->ComponentCount(); ++i) {
        Component* c = target->ComponentAt(i);
        if (!typeName.empty() && c->TypeName() != typeName)
            continue;
        // The type name in the data is not enough: accepts must also agree, since it decides
        // whether the component fits the field.
        if (!accepts(c))
            continue;
        v = c;
        return;
    }
    if (typeName.empty()) {
        Fail(name, fmt::format("node \"{}\" has no component of the field's type", nodePath));
    }
    Fail(name,
         fmt::format("node \"{}\" has no component {} of the field's type", nodePath, typeName));
}

// Null and the empty string both give an empty path, meaning no asset. Another path is checked for
// syntax alone; the file is not looked for here, so a missing one shows up when it is loaded.
void JsonReader::AssetField(std::string_view name, AssetRefBase& v) {
    const json* j = Lookup(name);
    if (!j || !ValuesPass())
        return;
    if (j->is_null()) {
        v.path.clear();
        return;
    }
    if (!j->is_string())
        Fail(name, fmt::format("expected a resource path (a string), got {}", KindOf(*j)));
    std::string path = j->get<std::string>();
    if (!path.empty()) {
        try {
            ResourcePath::CheckSyntax(path);
        } catch (const DataError& e) {
            // Rethrown through Fail so that the message gains the file and field where the path
            // was written.
            Fail(name, e.what());
        }
    }
    v.path = std::move(path);
}

// False means the field is absent and no frame was pushed, so EndRecord must not follow. There is
// no ValuesPass test, so records are entered in each pass and references nested in them are
// reached.
bool JsonReader::BeginRecord(std::string_view name) {
    const json* j = Lookup(name);
    if (!j)
        return false;
    if (!j->is_object())
        Fail(name, fmt::format("expected an object, got {}", KindOf(*j)));
    _frames.push_back(Frame{j, Kind::Object, std::string(name), 0, {}, {}});
    return true;
}

void JsonReader::EndRecord() {
    // Has to run before the pop, because it reads this frame and FieldPath builds the key's path
    // from the stack.
    if (ValuesPass())
        CheckUnknownKeys(_frames.back());
    _frames.pop_back();
}

// An absent field returns the largest size_t and pushes no frame, so EndArray must not follow. An
// empty array returns 0 and does push one, which lets the caller tell "keep the present contents"
// from "make it empty".
std::size_t JsonReader::BeginArray(std::string_view name, std::size_t) {
    const json* j = Lookup(name);
    if (!j)
        return static_cast<std::size_t>(-1);
    if (!j->is_array())
        Fail(name, fmt::format("expected an array, got {}", KindOf(*j)));
    // Checked before the caller sizes its container from the count.
    if (j->size() > DataLimits::kMaxArrayElements) {
        Fail(name, fmt::format("an array of {} entries, more than the {} allowed", j->size(),
                               DataLimits::kMaxArrayElements));
    }
    _frames.push_back(Frame{j, Kind::Array, std::string(name), 0, {}, {}});
    return j->size();
}

// Expects the array frame on top and an index below the count that BeginArray returned; the index
// is not checked here.
void JsonReader::BeginElement(std::size_t index) {
    const json* array = _frames.back().value;
    _frames.push_back(Frame{&(*array)[index], Kind::Element, {}, index, {}, {}});
}

// No check for unknown keys is needed: an element frame stands for a single value, and if that is
// an object, the record opened on it has its own frame, checked in EndRecord.
void JsonReader::EndElement() {
    _frames.pop_back();
}

void JsonReader::EndArray() {
    _frames.pop_back();
}

}  // namespace platform
