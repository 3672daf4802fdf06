/*
 * Turns a panel type into text by indexing the name table, which works because the enumerators run
 * from 0 without gaps.
 */
#include "ui/UIPanelType.h"

namespace game {

std::string UIPanelTypeName(UIPanelType type) {
    constexpr auto& names = platform::EnumNames<UIPanelType>::names;
    constexpr int count = static_cast<int>(sizeof(names) / sizeof(names[0]));
    const int value = static_cast<int>(type);
    if (value >= 0 && value < count)
        return names[value];
    return std::to_string(value);
}

}  // namespace game
