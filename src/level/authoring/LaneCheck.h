#pragma once
// The fairness of a level's track, checked on the level created in a scene of its own:
// - from the player root to the finish line, every step along the track leaves a lane a snake
//   can pass: road (not hole) that no wall, saw (still, sliding or swinging) or enemy body
//   covers, except where a jump pad's path or a pipe carries the snake;
// - where enemies lie side by side, only the smallest of them is counted as one the player
//   eats; every other one may be bigger than the player, and must leave the lane beside it;
// - a path or a pipe lets the snake off on the road;
// - a food row never leads into an obstacle or a hole: a player following the food keeps its
//   line for a moment after the last pickup.
#include <string>
#include <vector>

namespace platform {
class Node;
}

namespace game {

class LaneCheck {
public:
    // The widest snake's body with a little room (the same as the moving hazards' lane).
    static constexpr float MIN_LANE = 1.8f;
    // How far along the track one step of the check goes.
    static constexpr float STEP = 0.5f;
    // How far a player keeps the line of a food row after its last pickup.
    static constexpr float FOOD_LEAD = 5.0f;
    // An obstacle taller than the road surface plus this is above the snake.
    static constexpr float SNAKE_HEIGHT = 1.2f;

    // `playerRoot` is where the snake starts (the lanes are checked from there to the finish
    // line; not at all without it).
    static void Check(const platform::Node& level, const platform::Node* playerRoot,
                      const std::string& file, std::vector<std::string>& issues);
};

}  // namespace game
