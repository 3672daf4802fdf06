/*
 * Gathers the effect keys as compile-time strings, so callers name a member instead of repeating
 * the text; a changed string needs the same change in the table's entry.
 */
#pragma once
// Keys of the effects table ("Configs/EffectsConfig").
namespace game {

struct Effects {
    static constexpr const char* EAT_BLUE_SPLASH = "eat_blue_splash";
    static constexpr const char* PLUS_ONE = "plus_one";
    static constexpr const char* EAT_GREEN_SNAKE = "eat_green_snake";
    static constexpr const char* GOOD_SELECTION = "good_selection";
    static constexpr const char* HIT = "hit";
    static constexpr const char* GET_HAT = "get_hat";
    static constexpr const char* GATE_PASS = "gate_pass";
    static constexpr const char* BAD_SELECTION = "bad_selection";
};

}  // namespace game
