#include "platform/core/Layers.h"

#include <array>

namespace platform {
namespace {

constexpr std::array<std::string_view, Layers::Count> kNames = {
    "Default",          "TransparentFX", "Ignore Raycast", "",       "Water", "UI",   "Snake",
    "InteractiveItems", "Obstacles",     "SnakePart",      "Ground", "Food",  "Holes"};

}  // namespace

int Layers::NameToLayer(std::string_view name) {
    if (name.empty())
        return -1;
    for (int i = 0; i < Count; ++i) {
        if (kNames[static_cast<std::size_t>(i)] == name)
            return i;
    }
    return -1;
}

std::string_view Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= Count)
        return {};
    return kNames[static_cast<std::size_t>(layer)];
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask mask;
    for (auto n : names) {
        int layer = Layers::NameToLayer(n);
        if (layer >= 0)
            mask.value |= 1u << layer;
    }
    return mask;
}

}  // namespace platform
