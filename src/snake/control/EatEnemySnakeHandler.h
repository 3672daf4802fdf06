#pragma once
// A snake's side of eating enemy snakes: the bite sensor reports an enemy every frame while it
// is in the bite zone, and this makes sure each enemy is eaten once, and only when it is not
// too big. An eaten enemy gets the eating behaviour, the eater's head shows the eat effects,
// and the caller's completion action reports the meal.
//
// The swallow bulges and the suctions of the meals are kept and reused once their meal is over
// (nothing else holds them any more): a few are made with the eater, more only when more meals
// than that are under way at once.
#include <functional>
#include <memory>
#include <vector>

namespace game {

class SnakeControllerBase;
class SnakeEnemy;
class SnakeHead;
class SuctionSnakeMovement;
class SwallowScaleEffect;
class VfxEffectsService;

class EatEnemySnakeHandler {
public:
    EatEnemySnakeHandler(SnakeControllerBase& player, SnakeHead& head,
                         VfxEffectsService& vfxService);
    ~EatEnemySnakeHandler();
    EatEnemySnakeHandler(const EatEnemySnakeHandler&) = delete;
    EatEnemySnakeHandler& operator=(const EatEnemySnakeHandler&) = delete;

    // Meals under way at once that need nothing new.
    static constexpr std::size_t MEALS_MADE_UP_FRONT = 4;

    // True when the enemy was eaten by this call.
    bool SetSnakeBehaviour(SnakeEnemy& snakeEnemy, int bittenPartIndex,
                           const std::function<void()>& onEatSnake);

    bool WasSwallowed(const SnakeEnemy& snakeEnemy) const;

private:
    void PlayEffects();

    std::vector<int> _swallowedSnakes;
    std::vector<std::shared_ptr<SwallowScaleEffect>> _swallows;
    std::vector<std::shared_ptr<SuctionSnakeMovement>> _suctions;
    SnakeControllerBase& _player;
    SnakeHead& _head;
    VfxEffectsService& _vfxService;
};

}  // namespace game
