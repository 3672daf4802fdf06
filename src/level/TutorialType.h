#pragma once
// Which hint a tutorial step shows: the food hint or the enemy-snake hint.
#include "platform/core/Reflect.h"

namespace game {

enum class TutorialType : int {
    None = 0,
    Snake = 1,
    Blob = 2,
};

}  // namespace game

namespace platform {
template <>
struct EnumNames<game::TutorialType> {
    static constexpr const char* names[] = {"None", "Snake", "Blob"};
};
}  // namespace platform
