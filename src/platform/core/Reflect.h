#pragma once
// Field reflection. A type lists its fields once, in `void Reflect(FieldVisitor& v)`:
//
//     void Reflect(FieldVisitor& v) { v("speed", _speed); v("target", _target); }
//
// and every tool that needs its fields walks them through a visitor: the prefab and config
// readers fill them from JSON, instantiation re-points node and component references to the
// copy, the writer dumps them. Supported fields: bool, int, float, std::string, glm vectors
// and quaternions, enums (as their integer or, with ReflectEnumNames, a name), Curve, Node*,
// pointers to components, nested records with a Reflect member, AssetRef<T>, and
// std::vector of any of these. A pointer field's type must be complete where Reflect is
// compiled: with only a forward declaration, define Reflect in the .cpp.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace platform {

class Node;
class Component;
class Curve;
class FieldVisitor;

// Enums may name their values for data files by specialising this:
//   template <> struct EnumNames<Color> { static constexpr const char* names[] = {"Red", ...}; };
// Values are then read by name (or by number) and written by name.
template <class E>
struct EnumNames;

template <class E, class = void>
struct HasEnumNames : std::false_type {};
template <class E>
struct HasEnumNames<E, std::void_t<decltype(EnumNames<E>::names)>> : std::true_type {};

template <class T, class = void>
struct HasReflect : std::false_type {};
template <class T>
struct HasReflect<T,
                  std::void_t<decltype(std::declval<T&>().Reflect(std::declval<FieldVisitor&>()))>>
    : std::true_type {};

// Asset references are authored as resource paths; the reader resolves them through the
// asset store (see Assets.h), the remapper and writer treat them as strings.
class AssetRefBase {
public:
    virtual ~AssetRefBase() = default;
    std::string path;
    bool empty() const { return path.empty(); }
};

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    virtual void Field(std::string_view name, bool& v) = 0;
    virtual void Field(std::string_view name, int& v) = 0;
    virtual void Field(std::string_view name, float& v) = 0;
    virtual void Field(std::string_view name, std::string& v) = 0;
    virtual void Field(std::string_view name, glm::vec2& v) = 0;
    virtual void Field(std::string_view name, glm::vec3& v) = 0;
    virtual void Field(std::string_view name, glm::vec4& v) = 0;
    virtual void Field(std::string_view name, glm::quat& v) = 0;
    virtual void Field(std::string_view name, Curve& v) = 0;
    // An enum with named values; `names` has `count` entries, value i named names[i].
    virtual void EnumField(std::string_view name, int& v, const char* const* names, int count) = 0;
    virtual void NodeField(std::string_view name, Node*& v) = 0;
    // `accepts` tells whether a component fits the field's declared type.
    virtual void ComponentField(std::string_view name, Component*& v,
                                bool (*accepts)(const Component*)) = 0;
    virtual void AssetField(std::string_view name, AssetRefBase& v) = 0;

    // Nested record: fields visited between Begin and End belong to it. Returns false to
    // skip the record (then End is not called).
    virtual bool BeginRecord(std::string_view name) = 0;
    virtual void EndRecord() = 0;
    // Array: returns the element count to use (a reader may resize), then each element is
    // visited after BeginElement(i) with an empty field name. Returns SIZE_MAX to skip.
    virtual std::size_t BeginArray(std::string_view name, std::size_t currentSize) = 0;
    virtual void BeginElement(std::size_t index) = 0;
    virtual void EndElement() = 0;
    virtual void EndArray() = 0;

    // The one entry point types use.
    template <class T>
    void operator()(std::string_view name, T& value) {
        Visit(name, value);
    }

private:
    template <class T>
    void Visit(std::string_view name, T& value) {
        if constexpr (std::is_enum_v<T>) {
            int raw = static_cast<int>(value);
            if constexpr (HasEnumNames<T>::value) {
                constexpr int count =
                    static_cast<int>(sizeof(EnumNames<T>::names) / sizeof(EnumNames<T>::names[0]));
                EnumField(name, raw, EnumNames<T>::names, count);
            } else {
                Field(name, raw);
            }
            value = static_cast<T>(raw);
        } else if constexpr (std::is_pointer_v<T>) {
            using Pointee = std::remove_pointer_t<T>;
            if constexpr (std::is_same_v<Pointee, Node>) {
                NodeField(name, value);
            } else {
                static_assert(std::is_base_of_v<Component, Pointee>,
                              "pointer fields must point to a Node or a Component");
                Component* base = value;
                ComponentField(name, base, [](const Component* c) {
                    return dynamic_cast<const Pointee*>(c) != nullptr;
                });
                value = dynamic_cast<Pointee*>(base);
            }
        } else if constexpr (std::is_base_of_v<AssetRefBase, T>) {
            AssetField(name, value);
        } else if constexpr (HasReflect<T>::value) {
            if (BeginRecord(name)) {
                value.Reflect(*this);
                EndRecord();
            }
        } else if constexpr (IsVector<T>::value) {
            std::size_t n = BeginArray(name, value.size());
            if (n == static_cast<std::size_t>(-1))
                return;
            if (n != value.size())
                value.resize(n);
            for (std::size_t i = 0; i < n; ++i) {
                BeginElement(i);
                if constexpr (std::is_same_v<typename T::value_type, bool>) {
                    bool b = value[i];
                    Visit(std::string_view{}, b);
                    value[i] = b;
                } else {
                    Visit(std::string_view{}, value[i]);
                }
                EndElement();
            }
            EndArray();
        } else {
            Field(name, value);
        }
    }

    template <class T>
    struct IsVector : std::false_type {};
    template <class T, class A>
    struct IsVector<std::vector<T, A>> : std::true_type {};
};

// A visitor that does nothing for every field; derive and override what you need.
class NullFieldVisitor : public FieldVisitor {
public:
    void Field(std::string_view, bool&) override {}
    void Field(std::string_view, int&) override {}
    void Field(std::string_view, float&) override {}
    void Field(std::string_view, std::string&) override {}
    void Field(std::string_view, glm::vec2&) override {}
    void Field(std::string_view, glm::vec3&) override {}
    void Field(std::string_view, glm::vec4&) override {}
    void Field(std::string_view, glm::quat&) override {}
    void Field(std::string_view, Curve&) override {}
    void EnumField(std::string_view, int&, const char* const*, int) override {}
    void NodeField(std::string_view, Node*&) override {}
    void ComponentField(std::string_view, Component*&, bool (*)(const Component*)) override {}
    void AssetField(std::string_view, AssetRefBase&) override {}
    bool BeginRecord(std::string_view) override { return true; }
    void EndRecord() override {}
    std::size_t BeginArray(std::string_view, std::size_t n) override { return n; }
    void BeginElement(std::size_t) override {}
    void EndElement() override {}
    void EndArray() override {}
};

}  // namespace platform
