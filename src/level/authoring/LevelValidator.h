#pragma once
// Checks a level asset and reports every problem it finds at once, one line each, naming the
// file and the node: nested prefabs that do not exist, a level root without its controller or
// player root, no death volume or level camera, errors raised while the level is created, and
// food that the snake cannot reach (no road under it, or the road far below or above it), and
// food rows that lead into the seam between the two gates of a choice, moving hazards that leave
// no lane beside their sweep, finish sections whose lists are too short for the multipliers
// their route can report, and the track's lanes (LaneCheck: a lane past every hazard and every
// enemy that may be bigger, paths and pipes that land on road, food that leads into nothing). A
// level that passes these is then loaded and created exactly as the game does it, so that nothing
// the game refuses passes. Used by the level tools (coilcheck) and by the tests that check every
// shipped level.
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
    // A row whose last pickup is this close before a gate pair leads into it...
    static constexpr float GATE_LEAD_DISTANCE = 8.0f;
    // ...and into its seam when it meets the gates this close to the seam.
    static constexpr float GATE_SEAM_HALF_WIDTH = 0.6f;
    // The widest snake's body (diameter at the largest scale) with a little room.
    static constexpr float MIN_HAZARD_LANE = 1.8f;

    // `assets` must know every component type levels use (engine and game registries).
    explicit LevelValidator(platform::Assets& assets) : _assets(assets) {}

    // Every problem of the level at resource path `levelPath`; empty when it is good.
    std::vector<std::string> Check(std::string_view levelPath);

private:
    // Loads the level through the asset store's asynchronous load and creates it in a scene of
    // its own, as the level sequence does; adds what fails.
    void LoadAsTheGameDoes(std::string_view levelPath, const std::string& file,
                           std::vector<std::string>& issues);

    platform::Assets& _assets;
};

}  // namespace game
