#pragma once

namespace game {

// A level-changing trigger carried by a snake itself (an enemy's gate component): it holds the
// snake's current level, which another snake adds to its own when it eats this one.
class ISnakeLevelTrigger {
public:
    virtual ~ISnakeLevelTrigger() = default;
    virtual void RefreshLevel(int level) = 0;
};

}  // namespace game
