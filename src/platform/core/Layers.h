#pragma once
// Physics and render layers, 0 to 31, named as the game authors them.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

enum class LayerType : int {
    Default = 0,
    Snake = 6,
    InteractiveItems = 7,
    Obstacles = 8,
    SnakePart = 9,
    Ground = 10,
    Food = 11,
    Holes = 12,
};

struct Layers {
    static constexpr int Count = 32;
    // -1 for a name that is not a layer.
    static int NameToLayer(std::string_view name);
    // Empty for a number without a name.
    static std::string_view LayerToName(int layer);
};

// A set of layers as one bit each.
struct LayerMask {
    std::uint32_t value = 0;

    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < 32 && (value >> layer) & 1u;
    }
    // Unknown names are skipped, as a mask built from a misspelt name would be empty.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    static constexpr LayerMask Of(int layer) { return LayerMask{1u << layer}; }
    static constexpr LayerMask All() { return LayerMask{0xffffffffu}; }
    constexpr LayerMask operator|(LayerMask o) const { return LayerMask{value | o.value}; }
    constexpr bool operator==(const LayerMask&) const = default;
};

}  // namespace platform
