#pragma once
// One headless play of a level with a scripted finger, in this process, through the game's
// composition root: a fresh data directory each time (no tutorial flags, coins or upgrades
// carried between plays), fixed steps, the event stream kept in memory. The play stops at the
// first outcome (the snake died or the level was won) or at the game-time limit.
#include <string>

namespace coilbot {

struct BotOutcome {
    bool won = false;
    bool died = false;
    double seconds = 0.0;    // game time when the play stopped
    int snakeLevel = 0;      // the last level the snake reported (at the finish, on a win)
    int multiplier = 0;      // the finish multiplier reached, on a win
    bool finishing = false;  // the snake reached the finish (steering is over)
    float z = 0.0f;          // how far along the track the snake's root got
};

class BotGame {
public:
    // `scratch` is a directory this game may empty and reuse for every play; `assets` the
    // asset root (empty: found as the game finds it).
    BotGame(std::string level, std::string scratch, std::string assets);

    // Plays `script` (the text of a `coilrun --input` file) until an outcome or `limit`
    // seconds of game time; once the snake is on the finish, where the finger no longer
    // steers, the play goes on to its outcome (at most `finishLimit` seconds). Throws
    // std::runtime_error when the game logs an error (bad data: the level cannot be judged).
    BotOutcome Play(const std::string& script, double limit, double finishLimit);

    // Plays of this game so far, and the frames they ran.
    long long Plays() const { return _plays; }
    long long Frames() const { return _frames; }

private:
    std::string _level;
    std::string _scratch;
    std::string _assets;
    long long _plays = 0;
    long long _frames = 0;
};

}  // namespace coilbot
