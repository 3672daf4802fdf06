/*
 * Keeps a table from type name to factory and a key that identifies the C++ type. Register fills
 * it, and Create, Contains and Names read it without changing it.
 */
#include "platform/assets/ComponentRegistry.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace platform {

void ComponentRegistry::Register(std::string_view typeName, std::string_view typeKey,
                                 Factory factory) {
    if (typeName.empty())
        throw std::invalid_argument("ComponentRegistry: empty component type name");
    auto it = _entries.find(std::string(typeName));
    if (it != _entries.end()) {
        // Registering the same type again keeps the first factory and drops the new one.
        if (it->second.typeKey == typeKey)
            return;
        throw std::invalid_argument(fmt::format(
            "ComponentRegistry: the type name \"{}\" is registered for another type", typeName));
    }
    _entries.emplace(std::string(typeName), Entry{std::string(typeKey), std::move(factory)});
}

bool ComponentRegistry::Contains(std::string_view typeName) const {
    return _entries.find(std::string(typeName)) != _entries.end();
}

// Runs the factory on each call, so the caller owns a fresh component; the registry keeps no
// instance.
std::unique_ptr<Component> ComponentRegistry::Create(std::string_view typeName) const {
    auto it = _entries.find(std::string(typeName));
    if (it == _entries.end())
        return nullptr;
    return it->second.factory();
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> names;
    names.reserve(_entries.size());
    for (const auto& [name, entry] : _entries) {
        (void)entry;
        names.push_back(name);
    }
    // The map's iteration order is unspecified, so sorting makes messages repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace platform
