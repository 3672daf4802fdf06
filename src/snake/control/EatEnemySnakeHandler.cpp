/*
 * Decides whether a bitten enemy can be eaten and, if so, runs the whole meal within the call. The
 * enemy's id is recorded, a bulge and a suction are borrowed from the pools, the eating behaviour
 * runs, the head effects start, and the caller's action comes last. The pools rely on shared
 * ownership counts, so a stray copy of a pooled pointer keeps that item out of use.
 */
#include "snake/control/EatEnemySnakeHandler.h"

#include <algorithm>

#include "framework/Effects.h"
#include "framework/VfxEffectsService.h"
#include "level/Vfx.h"
#include "platform/core/Node.h"
#include "snake/body/SnakeHead.h"
#include "snake/body/SnakeModel.h"
#include "snake/body/SwallowScaleEffect.h"
#include "snake/control/EatEnemySnakeBehaviour.h"
#include "snake/control/SnakeControllerBase.h"
#include "snake/control/SnakeEnemy.h"
#include "snake/control/SnakeEnemyController.h"
#include "snake/movement/SuctionSnakeMovement.h"

namespace game {

namespace {

// One that nothing but the pool holds, or a new one added to the pool.
template <class T, class... Args>
std::shared_ptr<T> Free(std::vector<std::shared_ptr<T>>& pool, Args&... args) {
    for (const std::shared_ptr<T>& item : pool) {
        // A count of 1 is the pool's own pointer. Returning a copy raises it to 2, so the next
        // call passes over the item until the meal lets go. The args are ignored for a reused
        // item, which is why EatEnemySnakeBehaviour resets it.
        if (item.use_count() == 1)
            return item;
    }
    return pool.emplace_back(std::make_shared<T>(args...));
}

// Enemies a level may feed the eater before the list of those eaten grows.
constexpr std::size_t SWALLOWED_RESERVED = 64;

}  // namespace

EatEnemySnakeHandler::EatEnemySnakeHandler(SnakeControllerBase& player, SnakeHead& head,
                                           VfxEffectsService& vfxService)
    : _player(player), _head(head), _vfxService(vfxService) {
    _swallowedSnakes.reserve(SWALLOWED_RESERVED);
    _swallows.reserve(MEALS_MADE_UP_FRONT);
    _suctions.reserve(MEALS_MADE_UP_FRONT);
    for (std::size_t i = 0; i < MEALS_MADE_UP_FRONT; ++i) {
        // The zeros are only placeholders, as Behave assigns the real values before the bulge
        // reaches the player's model.
        _swallows.push_back(std::make_shared<SwallowScaleEffect>(0.0f, 0.0f, 0.0f));
        _suctions.push_back(std::make_shared<SuctionSnakeMovement>(player.Snake()));
    }
}

EatEnemySnakeHandler::~EatEnemySnakeHandler() = default;

// Compares ids rather than pointers, so the list stays usable after an eaten enemy object is gone.
bool EatEnemySnakeHandler::WasSwallowed(const SnakeEnemy& snakeEnemy) const {
    return std::find(_swallowedSnakes.begin(), _swallowedSnakes.end(), snakeEnemy.InstanceId()) !=
           _swallowedSnakes.end();
}

bool EatEnemySnakeHandler::SetSnakeBehaviour(SnakeEnemy& snakeEnemy, int bittenPartIndex,
                                             const std::function<void()>& onEatSnake) {
    SnakeEnemyController* enemy = snakeEnemy.Controller();
    // A refused enemy is not recorded, so one that is too big now can still be eaten on a later
    // bite.
    if (!enemy || WasSwallowed(snakeEnemy) || snakeEnemy.IsTooBig())
        return false;
    // Recorded before the meal runs, so a repeated call for this enemy from within the meal or
    // from onEatSnake is refused.
    _swallowedSnakes.push_back(snakeEnemy.InstanceId());
    // A named variable, because Free takes its arguments by non-const reference and a literal
    // would not bind.
    const float none = 0.0f;
    EatEnemySnakeBehaviour eat(*enemy, bittenPartIndex, Free(_swallows, none, none, none),
                               Free(_suctions, _player.Snake()));
    eat.Initialize(_player);
    eat.Behave();
    PlayEffects();
    if (onEatSnake)
        onEatSnake();
    return true;
}

void EatEnemySnakeHandler::PlayEffects() {
    if (platform::Node* forward = _head.ForwardEffectRoot())
        _vfxService.SpawnEffectToPosition(Effects::EAT_GREEN_SNAKE, forward->Position()).Play();
    if (platform::Node* upward = _head.UpwardEffectRoot()) {
        IVfx& effect = _vfxService.SpawnEffectToPosition(
            Effects::GOOD_SELECTION, upward->Position() + glm::vec3(0.0f, 0.0f, -1.0f), true);
        // Size follows the eater's thickness: a node scale of 2 gives 1.5. It is set before Play,
        // and an effect that is not a Vfx keeps its own size.
        if (Vfx* vfx = dynamic_cast<Vfx*>(&effect))
            vfx->SetSize(_player.Model().NodeScaleMultiplier() * 0.75f, true);
        effect.Play();
    }
}

}  // namespace game
