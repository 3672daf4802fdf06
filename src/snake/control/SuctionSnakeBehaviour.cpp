/*
 * Shortens an enemy snake node by node in a coroutine that Behave starts. Each frame adds a
 * fraction of a node to a running portion; once it reaches a whole node, nodes next to the tail
 * end are collapsed and the model is told to slice them off. The coroutine reaches the enemy only
 * through a weak pointer, locked anew each frame.
 */
#include "snake/control/SuctionSnakeBehaviour.h"

#include "framework/IService.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "snake/body/SnakeConfig.h"
#include "snake/body/SnakeModel.h"
#include "snake/control/SnakeEnemyController.h"

namespace game {

void SuctionSnakeBehaviour::Initialize(SnakeControllerBase& controller) {
    _enemyController = dynamic_cast<SnakeEnemyController*>(&controller);
}

void SuctionSnakeBehaviour::Behave() {
    if (!_enemyController)
        return;
    _coroutineRunnerService.StartCoroutine(Suction(_enemyController->weak_from_this()));
}

platform::Routine SuctionSnakeBehaviour::Suction(std::weak_ptr<SnakeEnemyController> enemy) {
    float speed = 0.0f;
    float spacing = 1.0f;
    float portion = 0.0f;
    // Speed and spacing are read once, at the length the enemy has when suction starts, so the
    // pace does not change as it gets shorter.
    if (auto first = enemy.lock()) {
        speed = first->Config().GetSuctionSpeed(first->Model().Length());
        spacing = first->Config().NodesDistance();
    }
    for (;;) {
        std::shared_ptr<SnakeEnemyController> controller = enemy.lock();
        if (!controller || controller->Snake().IsDestroyed())
            co_return;
        SnakeModel& model = controller->Model();
        const int n = static_cast<int>(model.Nodes().size());
        // The fraction carries over between frames: with speed 10, spacing 0.5 and a frame of 0.02
        // s it grows by 0.4, so the third frame reaches 1.2, cuts, and keeps 0.2.
        portion += speed * platform::Time::DeltaTime() / spacing;
        if (n - 1 <= LAST_NODES - 1) {
            platform::Node& snake = controller->Snake();
            if (platform::Scene* scene = snake.GetScene())
                scene->Destroy(&snake);
            co_return;
        }
        if (portion >= 1.0f) {
            const int k = static_cast<int>(portion);
            const int c = n - 1;
            int m = c % k;
            if (m == 0)
                m = k;
            SnakeNodeList& nodes = model.Nodes();
            // The nodes just before the last one collapse onto their neighbours.
            for (int i = c - 1; i >= c - m && i >= 0; --i)
                nodes[static_cast<std::size_t>(i)]->DistanceScale = 0.0f;
            // Counts the unbroken run of collapsed nodes before the last one, including those
            // collapsed in earlier frames. With ten nodes and one whole portion, node 8 is
            // collapsed, `r` is 1 and slicing starts at 9.
            int r = 0;
            for (int i = c - 1; i >= 0 && nodes[static_cast<std::size_t>(i)]->DistanceScale <= 0.0f;
                 --i)
                ++r;
            model.StartSlicing(n - r);
            portion -= static_cast<float>(k);
        }
        // Released before the wait, or the suspended coroutine would itself keep the enemy alive
        // and the lock above could not fail.
        controller.reset();
        co_await platform::NextFrame{};
    }
}

}  // namespace game
