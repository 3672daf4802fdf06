#pragma once
// Checks a level asset and reports every problem it finds at once, one line each, naming the
// file and the node: nested prefabs that do not exist, a level root without its controller or
// player root, no death volume or level camera, errors raised while the level is created, and
// food that the snake cannot reach (no road under it, or the road far below or above it), and
// finish sections whose lists are too short for the multipliers their route can report.
// Used by the level tools (coilcheck) and by the tests that check every shipped level.
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Assets;
}

namespace game {

class LevelValidator {
public:
    // Food further than this from the road surface below it is out of the snake's reach.
    static constexpr float MAX_FOOD_HEIGHT = 1.0f;

    // `assets` must know every component type levels use (engine and game registries).
    explicit LevelValidator(platform::Assets& assets) : _assets(assets) {}

    // Every problem of the level at resource path `levelPath`; empty when it is good.
    std::vector<std::string> Check(std::string_view levelPath);

private:
    platform::Assets& _assets;
};

}  // namespace game
