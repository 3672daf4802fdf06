// A running snake meets the level's obstacle prefabs through real physics contacts: a wall
// pushes it back, a saw blade cuts it and lets it through.
#include <gtest/gtest.h>

#include <memory>

#include "app/GameApp.h"
#include "framework/GameBootstrapper.h"
#include "framework/PlayerService.h"
#include "framework/ServicesHub.h"
#include "framework/states/GameStateMachine.h"
#include "framework/states/GameStates.h"
#include "platform/assets/Assets.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "snake/body/SnakeLevel.h"
#include "snake/body/SnakeModel.h"
#include "snake/control/SnakePlayer.h"
#include "snake/control/SnakePlayerController.h"
#include "snake/movement/BackwardPushSnakeMovement.h"
#include "snake/movement/PushSnakeMovement.h"
#include "snake/movement/SnakeMovement.h"
#include "testing/HeadlessRun.h"

using namespace game;

namespace {

// The open test road, played with the finger held down from the first second (the press
// lands on the menu's touch area and starts the level), straight ahead.
class RunningSnake {
public:
    // The script holds one press at second 1.0, so the menu has to be up by then for the touch to
    // start the level. The loop's limit of 600 frames ends the wait if play never begins. A
    // constructor can't use ASSERT, so each test checks Running() before it touches the snake.
    RunningSnake() {
        game::CommandLine c = testing_support::HeadlessRun("obstacle-contact", "1.0 down 270 700\n",
                                                           60.0, "Levels/Test/OpenRoad");
        app = std::make_unique<GameApp>(c);
        for (int frame = 0; frame < 600 && !Running(); ++frame)
            app->Frame(0.0f);
        Frames(20);
    }
    bool Running() const {
        GameBootstrapper* boot = GameBootstrapper::Instance();
        return boot &&
               dynamic_cast<GameplayState*>(boot->GameStateMachine().CurrentState()) != nullptr;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            app->Frame(0.0f);
    }
    platform::Node* Root() const {
        return ServicesHub::Container->Resolve<PlayerService>().Player();
    }
    // Follows the chain from root to controller without null checks, so it may be called only
    // while a living snake is spawned.
    SnakePlayerController& Controller() const {
        return *Root()->GetComponent<SnakePlayer>()->SnakeController();
    }
    int Nodes() const { return static_cast<int>(Controller().Model().Nodes().size()); }
    // An instance of a level prefab, on the road ahead of the snake's head.
    platform::Node* Place(const char* prefab, float ahead) {
        // The distance counts from where the root stands at the moment of the call, along +z, the
        // way the road runs. With the root at z = 10 and `ahead` = 4 the prefab lands at z = 14,
        // at the snake's x and at height 0. The node is created in the root's scene, and the
        // caller gets a plain pointer to it.
        platform::Node* root = Root();
        const glm::vec3 at(root->Position().x, 0.0f, root->Position().z + ahead);
        platform::Node* node = root->GetScene()->Instantiate(app->Assets().LoadPrefab(prefab));
        node->SetPosition(at);
        return node;
    }

    std::unique_ptr<GameApp> app;
};

// A null modifier gives false, because dynamic_cast of a null pointer yields null. Callers can
// therefore pass MovementModifier() straight in, even while nothing modifies the steering.
bool IsPush(const ISnakeMovement* m) {
    return dynamic_cast<const PushSnakeMovement*>(m) ||
           dynamic_cast<const BackwardPushSnakeMovement*>(m);
}

TEST(ObstacleContact, ASnakeDrivingIntoAWallIsPushedBackAndNeverPassesIt) {
    RunningSnake game;
    ASSERT_TRUE(game.Running());
    SnakePlayerController& c = game.Controller();
    const float startZ = game.Root()->Position().z;
    // Ten frames of free driving set the baseline: the snake advances and no push is active, so a
    // push seen later must come after the wall was placed.
    game.Frames(10);
    ASSERT_GT(game.Root()->Position().z, startZ) << "the snake runs";
    ASSERT_FALSE(IsPush(c.Movement().MovementModifier()));

    platform::Node* wall = game.Place("Prefabs/Level/WallBlock", 4.0f);
    // The face toward the snake is taken as 0.4 before the wall's centre. With the root at z = 10
    // the wall stands at 14 and the face at 13.6.
    const float nearFace = wall->Position().z - 0.4f;
    int pushedFrames = 0;
    bool backward = false;
    float furthest = game.Root()->Position().z;
    // Sampled after every single frame, because a push is a temporary modifier and a check at the
    // end could miss it. The furthest z is kept for the same reason: the snake is thrown back, so
    // its final position would not show that it had been inside the wall.
    for (int frame = 0; frame < 240; ++frame) {
        game.Frames(1);
        const ISnakeMovement* m = c.Movement().MovementModifier();
        pushedFrames += IsPush(m);
        backward = backward || dynamic_cast<const BackwardPushSnakeMovement*>(m) != nullptr;
        furthest = std::max(furthest, game.Root()->Position().z);
    }
    EXPECT_GT(pushedFrames, 0) << "the wall's contact becomes a push";
    EXPECT_TRUE(backward) << "head-on, the push goes backward";
    EXPECT_LT(furthest, nearFace) << "the head never reaches the wall";
    EXPECT_EQ(c.Level().CurrentSnakeLevel(), 1) << "a wall pushes, it does not cut";
}

TEST(ObstacleContact, ASnakeCrossingASawBladeIsCutAndDrivesOn) {
    RunningSnake game;
    ASSERT_TRUE(game.Running());
    SnakePlayerController& c = game.Controller();
    // The second argument is a change, not a target: level 1 plus 4 gives level 5. The body
    // catches up over the following frames, hence the wait for 10 + 2 * 5 = 20 nodes.
    c.Level().ChangeSnakeLevel(false, 4, false);
    for (int frame = 0; frame < 600 && game.Nodes() < 20; ++frame)
        game.Frames(1);
    ASSERT_EQ(game.Nodes(), 20) << "level 5: ten nodes and two a level";

    platform::Node* saw = game.Place("Prefabs/Level/SawBlade", 5.0f);
    int fewest = game.Nodes();
    bool pushed = false;
    bool invincible = false;
    // The lowest node count and both flags are latched over the whole run, since the invincibility
    // runs out by itself and the body may change again after the cut.
    for (int frame = 0; frame < 240; ++frame) {
        game.Frames(1);
        fewest = std::min(fewest, game.Nodes());
        pushed = pushed || IsPush(c.Movement().MovementModifier());
        invincible = invincible || c.IsInvincible();
    }
    EXPECT_LT(fewest, 20) << "the blade cut the body";
    EXPECT_TRUE(invincible);
    EXPECT_EQ(c.Level().CurrentSnakeLevel(), 1) << "cut at the head: back to the first level";
    EXPECT_FALSE(pushed) << "a blade cuts, it does not push";
    EXPECT_GT(game.Root()->Position().z, saw->Position().z + 1.0f) << "the snake drove through";
}

}  // namespace
