#pragma once
// Maps the component type names that prefabs use ("type": "Food") to factories that make a
// component with its default field values; the prefab reader then fills the fields through
// the component's Reflect. The game registers every component type it authors once, at its
// composition root, before the first prefab is read.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"

namespace platform {

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    // Registers T under T::kTypeName. Registering the same type again is harmless; another
    // type under a name already taken is a programming error (std::invalid_argument).
    template <class T>
    void Register() {
        Register(T::kTypeName, typeid(T).name(),
                 [] { return std::unique_ptr<Component>(std::make_unique<T>()); });
    }
    // `typeKey` tells re-registrations of one type from clashes of two.
    void Register(std::string_view typeName, std::string_view typeKey, Factory factory);

    bool Contains(std::string_view typeName) const;
    // A new default component, or null for a name never registered.
    std::unique_ptr<Component> Create(std::string_view typeName) const;
    // Registered names in sorted order, for messages that list what exists.
    std::vector<std::string> Names() const;

private:
    struct Entry {
        std::string typeKey;
        Factory factory;
    };
    std::unordered_map<std::string, Entry> _entries;
};

}  // namespace platform
