// A snake that ran up behind a bigger one, wedged between its tail and the road's edge, is
// pushed back far enough each time to steer around it: a level where that happens (a
// level-25 snake stopped on the right lane), played with a finger that first steers into the
// bigger snake's lane, then drags away.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/GameApp.h"
#include "framework/PlayerService.h"
#include "framework/ServicesHub.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "snake/control/SnakePlayer.h"
#include "snake/control/SnakePlayerController.h"
#include "snake/movement/BackwardPushSnakeMovement.h"
#include "snake/movement/SnakeMovement.h"
#include "testing/HeadlessRun.h"

using namespace game;

namespace {

// BiggerSnakeAhead: a level-25 snake on the right lane, stopped at the end of its path.
std::string Script(bool dragAway) {
    std::string s = "1.0 down 270 700\n6.5 move 435 700\n";
    if (dragAway) {
        for (int i = 0; i < 41; ++i)
            s += std::to_string(9.0 + 0.05 * i) + " move " + std::to_string(435 - 8 * (i + 1)) +
                 " 700\n";
    }
    return s;
}

struct Attempt {
    float farthestZ = 0.0f;
    int backwardPushes = 0;  // new backward pushes taken over by the snake
};

Attempt Play(const std::string& name, bool dragAway) {
    CommandLine c =
        testing_support::HeadlessRun(name, Script(dragAway), 13.5, "Levels/Test/BiggerSnakeAhead");
    Attempt run;
    GameApp app(c);
    const ISnakeMovement* last = nullptr;
    while (!app.ShouldStop()) {
        app.Frame(0.0f);
        if (!ServicesHub::Container || !ServicesHub::Container->IsServicesInitialized())
            continue;
        platform::Node* player = ServicesHub::Container->Resolve<PlayerService>().Player();
        SnakePlayer* snake = player ? player->GetComponent<SnakePlayer>() : nullptr;
        if (!snake || !snake->SnakeController())
            continue;
        run.farthestZ = std::max(run.farthestZ, player->Position().z);
        const ISnakeMovement* modifier = snake->SnakeController()->Movement().MovementModifier();
        if (modifier != last && dynamic_cast<const BackwardPushSnakeMovement*>(modifier))
            ++run.backwardPushes;
        last = modifier;
    }
    return run;
}

TEST(BiggerSnakeAhead, PushesBackFarEnoughForTheFingerToSteerAroundIt) {
    const Attempt held = Play("bigger-ahead-held", false);
    EXPECT_LT(held.farthestZ, 84.0f) << "held in its lane, the snake stays behind the tail";
    EXPECT_GT(held.backwardPushes, 3);
    EXPECT_LT(held.backwardPushes, 30) << "each push back runs its course, not one per frame";

    const Attempt steered = Play("bigger-ahead-steered", true);
    EXPECT_GT(steered.farthestZ, 105.0f) << "the drag to the free lane gets it past its head";
}

}  // namespace
