/*
 * Ties places in the game to haptic presets. VibrationConfig holds a list of VibrationPlace
 * records, each pairing a place with a pulse and a minimum delay, and the EnumNames tables at the
 * end give every enum value its text name.
 */
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Reflect.h"

namespace game {

// Where in the game a haptic pulse is played.
enum class VibrationPlaceType : std::int32_t {
    None = 0,
    Blobs = 1,
    ObstaclesHit = 2,
    UIMoney = 3,
    LevelChestMoney = 4,
    SnakeSlice = 5,
    Drown = 6,
    FinishColumns = 7,
    Upgrade = 8,
    EatEnemySnake = 9,
    Gates = 10,
    Hat = 11,
};
// The preset pulse patterns of the haptics layer.
enum class HapticTypes {
    // Values count up from 0, so SoftImpact is 8 and None is 9, one past the last value the
    // assertion below pins.
    Selection = 0,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
    None
};

// Same order as the haptics layer's presets, so a value converts to its pulse directly.
static_assert(static_cast<int>(HapticTypes::SoftImpact) == 8 &&
              static_cast<int>(HapticTypes::Selection) == 0);

struct VibrationPlace {
    // The field has the same name as its type, so the type is written with game:: to keep the two
    // apart.
    game::VibrationPlaceType VibrationPlaceType = game::VibrationPlaceType::None;
    game::HapticTypes HapticTypes = game::HapticTypes::LightImpact;
    float MinDelayBetweenHaptics = 100.0f;  // milliseconds
    void Reflect(platform::FieldVisitor& v) {
        v("VibrationPlaceType", VibrationPlaceType);
        v("HapticTypes", HapticTypes);
        v("MinDelayBetweenHaptics", MinDelayBetweenHaptics);
    }
};

struct VibrationConfig {
    std::vector<VibrationPlace> _vibrationPlaces;
    const std::vector<VibrationPlace>& VibrationPlaces() const { return _vibrationPlaces; }
    void Reflect(platform::FieldVisitor& v) { v("_vibrationPlaces", _vibrationPlaces); }
};

}  // namespace game

// Names stand in value order: SnakeSlice is 5 and sits at index 5. A new place needs its name at
// the matching position.
template <>
struct platform::EnumNames<game::VibrationPlaceType> {
    static constexpr const char* names[] = {
        "None",  "Blobs",         "ObstaclesHit", "UIMoney",       "LevelChestMoney", "SnakeSlice",
        "Drown", "FinishColumns", "Upgrade",      "EatEnemySnake", "Gates",           "Hat"};
};
template <>
struct platform::EnumNames<game::HapticTypes> {
    // Ten names for the values 0 to 9, again by position, so reordering the enum means reordering
    // this list.
    static constexpr const char* names[] = {
        "Selection",    "Success",     "Warning",     "Failure",    "LightImpact",
        "MediumImpact", "HeavyImpact", "RigidImpact", "SoftImpact", "None"};
};
