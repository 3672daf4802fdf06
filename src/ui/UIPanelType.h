#pragma once
// The kinds of full-screen panel. The values are fixed: data files and saved logs name them.
#include <cstdint>
#include <string>

#include "platform/core/Reflect.h"

namespace game {

enum class UIPanelType : std::int32_t {
    UNKNOWN = 0,
    MAIN_MENU_PANEL = 1,
    STAGE_FAILED_PANEL = 2,
    STAGE_COMPLETE_PANEL = 3,
    LEVEL_COMPLETE_PANEL = 4,
    LEVEL_FAILED_PANEL = 5,
    GIFT_PANEL = 6,
    GAMEPLAY_PANEL = 7,
    HATS_PROMO = 8,
    TUTORIAL = 9,
    INTERSTITIAL = 10,
};

// The enumerator's name; a value outside the enumeration prints as its number.
std::string UIPanelTypeName(UIPanelType type);

}  // namespace game

namespace platform {
template <>
struct EnumNames<game::UIPanelType> {
    static constexpr const char* names[] = {
        "UNKNOWN",
        "MAIN_MENU_PANEL",
        "STAGE_FAILED_PANEL",
        "STAGE_COMPLETE_PANEL",
        "LEVEL_COMPLETE_PANEL",
        "LEVEL_FAILED_PANEL",
        "GIFT_PANEL",
        "GAMEPLAY_PANEL",
        "HATS_PROMO",
        "TUTORIAL",
        "INTERSTITIAL",
    };
};
}  // namespace platform
