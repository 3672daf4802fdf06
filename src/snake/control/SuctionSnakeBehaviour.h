#pragma once
// An eaten enemy is shortened from its tail while its suction movement holds the tail on the
// eater's head: every frame s / d nodes' worth (s the enemy's suction speed, d its node
// spacing) is collapsed and cut off, and once six nodes or fewer are left the enemy's object is
// destroyed. The routine runs on the game's routine runner and ends by itself; it stops early
// when the enemy is gone (removed with its level).
#include <memory>

#include "platform/core/Routine.h"
#include "snake/control/ISnakeBehaviour.h"

namespace game {

class ICoroutineRunnerService;
class SnakeEnemyController;

class SuctionSnakeBehaviour final : public ISnakeBehaviour {
public:
    // At most this many nodes left, the enemy is gone.
    static constexpr int LAST_NODES = 6;

    explicit SuctionSnakeBehaviour(ICoroutineRunnerService& coroutineRunnerService)
        : _coroutineRunnerService(coroutineRunnerService) {}

    // Acts only on an enemy's controller.
    void Initialize(SnakeControllerBase& controller) override;
    void Behave() override;

private:
    static platform::Routine Suction(std::weak_ptr<SnakeEnemyController> enemy);

    ICoroutineRunnerService& _coroutineRunnerService;
    SnakeEnemyController* _enemyController = nullptr;
};

}  // namespace game
