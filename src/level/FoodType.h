#pragma once
// What a snake ate, as its controller reports it.
#include "platform/core/Reflect.h"

namespace game {

enum class FoodType : int {
    None = 0,
    Blob = 1,   // a food pickup
    Snake = 2,  // a swallowed enemy snake
};

}  // namespace game

namespace platform {
template <>
struct EnumNames<game::FoodType> {
    static constexpr const char* names[] = {"None", "Blob", "Snake"};
};
}  // namespace platform
