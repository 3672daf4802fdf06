#pragma once
// How a stepwise rotating obstacle turns: Interval goes forward and back again each loop;
// Always (and None) keeps turning the same way, one step per loop.
#include "platform/core/Reflect.h"

namespace game {

enum class RotationType : int {
    None = 0,
    Always = 1,
    Interval = 2,
};

}  // namespace game

namespace platform {
template <>
struct EnumNames<game::RotationType> {
    static constexpr const char* names[] = {"None", "Always", "Interval"};
};
}  // namespace platform
