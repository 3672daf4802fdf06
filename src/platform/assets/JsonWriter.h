#pragma once
// Writes any reflected object to JSON in the forms JsonReader reads, so that what is written
// reads back to the same values: quaternions as Euler degrees, enums by name, curves as
// {"keys": [...]}, asset references as their paths, node references as paths relative to
// `root` and component references as "path:TypeName". A reference to something outside
// `root` (or any reference when there is no root) is written as null. Floats are written in
// their shortest form that reads back to the same float.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "platform/core/Reflect.h"

namespace platform {

class JsonWriter final : public FieldVisitor {
public:
    explicit JsonWriter(const Node* root = nullptr) : _root(root) {}

    template <class T>
    static nlohmann::json Write(T& object, const Node* root = nullptr) {
        JsonWriter writer(root);
        object.Reflect(writer);
        return writer.Take();
    }

    // The object written so far; the writer starts again empty.
    nlohmann::json Take();

    // Path of `node` below `root` ("" for the root itself); false when it is not inside.
    static bool RelativePath(const Node* root, const Node* node, std::string& path);
    // Shortest decimal form of a float that reads back to the same float.
    static nlohmann::json Number(float v);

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
    // The slot a field's value goes into: a key of the current object or the current element.
    nlohmann::json& Slot(std::string_view name);

    const Node* _root;
    nlohmann::json _top = nlohmann::json::object();
    std::vector<nlohmann::json*> _stack{&_top};
};

}  // namespace platform
