#pragma once
// The full (namespace-qualified) name of a type, as messages about services quote it.
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

namespace game {

inline std::string Demangle(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

inline std::string FullTypeName(const std::type_info& type) {
    return Demangle(type.name());
}

template <class T>
std::string FullTypeName() {
    return FullTypeName(typeid(T));
}

}  // namespace game
