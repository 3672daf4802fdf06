#pragma once
// The level number as the panels show it: the 0-based level index plus one.
#include <fmt/format.h>

#include <string>

namespace game {

inline constexpr const char* LEVEL_LABEL_FORMAT = "关卡 {0}";

inline std::string LevelLabel(int levelIndex) {
    return fmt::format(fmt::runtime(LEVEL_LABEL_FORMAT), levelIndex + 1);
}

}  // namespace game
