#pragma once
// The two kinds of shop item. The values are fixed: events and saved logs name them.
#include <cstdint>

#include "platform/core/Reflect.h"

namespace game {

enum class ShopItemType : std::int32_t { Skin = 0, Hats = 1 };

// "skin" or "hat", as the event stream writes the kind.
inline const char* ShopItemKindName(ShopItemType type) {
    return type == ShopItemType::Hats ? "hat" : "skin";
}

}  // namespace game

namespace platform {
template <>
struct EnumNames<game::ShopItemType> {
    static constexpr const char* names[] = {"Skin", "Hats"};
};
}  // namespace platform
