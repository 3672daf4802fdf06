#pragma once
// A snake's side of eating enemy snakes: the bite sensor reports an enemy every frame while it
// is in the bite zone, and this makes sure each enemy is eaten once, and only when it is not
// too big. An eaten enemy gets the eating behaviour, the eater's head shows the eat effects,
// and the caller's completion action reports the meal.
#include <functional>
#include <vector>

namespace game {

class SnakeControllerBase;
class SnakeEnemy;
class SnakeHead;
class VfxEffectsService;

class EatEnemySnakeHandler {
public:
    EatEnemySnakeHandler(SnakeControllerBase& player, SnakeHead& head,
                         VfxEffectsService& vfxService);

    // True when the enemy was eaten by this call.
    bool SetSnakeBehaviour(SnakeEnemy& snakeEnemy, int bittenPartIndex,
                           const std::function<void()>& onEatSnake);

    bool WasSwallowed(const SnakeEnemy& snakeEnemy) const;

private:
    void PlayEffects();

    std::vector<int> _swallowedSnakes;
    SnakeControllerBase& _player;
    SnakeHead& _head;
    VfxEffectsService& _vfxService;
};

}  // namespace game
