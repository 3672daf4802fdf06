// Obstacle groups in the running game: when their animations start, and the level's obstacle
// prefabs animating once placed.
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "control/MenuSnake.h"
#include "framework/GameService.h"
#include "level/AnimationControllerBase.h"
#include "level/CollisionHandler.h"
#include "level/ObstacleMoveController.h"
#include "level/ObstaclesController.h"
#include "platform/assets/Assets.h"
#include "platform/core/Layers.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "testing/FakeSnakePlayer.h"

using namespace game;
using testing_support::MenuSnake;

namespace {

// Moves nothing and counts the calls to StartAnimation, so a test can tell one start from two. The
// start delay of zero adds no wait of its own.
class CountingAnimation : public platform::ComponentT<CountingAnimation, AnimationControllerBase> {
public:
    static constexpr const char* kTypeName = "CountingAnimation";
    void StartAnimation() override { ++started; }
    void StopAnimation() override {}
    void RefreshTween() override {}
    int started = 0;

protected:
    float AnimationStartDelay() const override { return 0.0f; }
};

struct Group {
    // A group with one counted animation and, with `relay`, a trigger volume of 4 × 2 × 4
    // around `at` whose contacts it hears.
    Group(MenuSnake& game, bool onTrigger, const glm::vec3& at, bool relay = true) {
        // The root is inactive while the parts are joined, so the controller wakes with its
        // animation list, its flag and its collision handler already set.
        root = game.Scene().CreateNode("Group");
        root->SetActive(false);
        root->SetPosition(at);
        animation = root->AddComponent<CountingAnimation>();
        controller = root->AddComponent<ObstaclesController>();
        controller->_animationControllers = {animation};
        controller->_shouldEnableOnTrigger = onTrigger;
        // Without the relay the controller has no collision handler, which suits a group that
        // starts by itself.
        if (relay) {
            // The volume is a child with no offset, so the box is centred on the group. It reaches
            // 2 to each side along x and z, and 1 up and down.
            platform::Node* volume = game.Scene().CreateNode("Volume", root);
            auto* box = volume->AddComponent<platform::BoxCollider>();
            box->isTrigger = true;
            box->SetSize(glm::vec3(4, 2, 4));
            // The handler sits on the node of the collider, and the controller hears about
            // contacts through it.
            controller->_collisionHandler = volume->AddComponent<CollisionHandler>();
        }
        root->SetActive(true);
    }
    platform::Node* root;
    CountingAnimation* animation;
    ObstaclesController* controller;
};

// The game service of the running MenuSnake, so a MenuSnake has to exist before this is called.
GameService& Game() {
    return ServicesHub::Container->Resolve<GameService>();
}

TEST(ObstacleGroup, WithoutTheTriggerItStartsItsAnimationsOnceAtItsStart) {
    MenuSnake game;
    ASSERT_TRUE(game.AtMenu());
    Group group(game, false, glm::vec3(0, 0, 40), false);
    // The group was made between two frames. It is awake, but its start comes with the next frame.
    EXPECT_EQ(group.animation->started, 0) << "not before its start";
    game.Frames(1);
    EXPECT_EQ(group.animation->started, 1);
    // Starting the game is the event that waiting groups listen for. A group that has already
    // started by itself must not count it as a second start.
    Game().StartGame();
    game.Frames(10);
    EXPECT_EQ(group.animation->started, 1);
    EXPECT_TRUE(group.controller->CanPushFromMe());
}

TEST(ObstacleGroup, OnTheTriggerItWaitsForTheGameToStartWithThePlayerInside) {
    MenuSnake game;
    ASSERT_TRUE(game.AtMenu());
    // The volume is placed around the player while the menu is still up, so the player enters it
    // long before the game starts. A group that reacted only to the moment of entering would miss
    // its chance.
    Group group(game, true, game.Root()->Position());
    game.Frames(10);
    EXPECT_EQ(group.animation->started, 0) << "the player is inside, but the game has not started";
    EXPECT_FALSE(group.controller->IsGameStarted());

    Game().StartGame();
    // Holds straight after StartGame, before any frame: the flag is set by the call, while the
    // animation still needs a contact from the next physics step.
    EXPECT_TRUE(group.controller->IsGameStarted());
    game.Frames(1);
    EXPECT_EQ(group.animation->started, 1) << "the first stay contact after the start";
    EXPECT_TRUE(group.controller->IsAlreadyEnabled());
    game.Frames(10);
    EXPECT_EQ(group.animation->started, 1) << "at most once";
}

TEST(ObstacleGroup, AnEnemySnakeInTheVolumeDoesNotStartIt) {
    MenuSnake game;
    ASSERT_TRUE(game.AtMenu());
    // 30 ahead of the player's root, so the near face of the volume is 28 away and the game's own
    // snake does not start inside it.
    const glm::vec3 away = game.Root()->Position() + glm::vec3(0, 0, 30);
    Group group(game, true, away);
    Game().StartGame();
    // An enemy's root: on the snake layer like the player's, without the player's component.
    platform::Node* enemy = game.Scene().CreateNode("Enemy");
    // Enemy and player get the same layer and the same kind of collider, so only the player's
    // component can make the difference.
    enemy->SetLayer(static_cast<int>(platform::LayerType::Snake));
    enemy->SetPosition(away);
    enemy->AddComponent<platform::SphereCollider>()->isTrigger = true;
    game.Frames(10);
    EXPECT_EQ(group.animation->started, 0);

    // The same volume starts the group for a player's snake.
    platform::Node* player = game.Scene().CreateNode("Player");
    player->SetLayer(static_cast<int>(platform::LayerType::Snake));
    player->SetPosition(away);
    player->AddComponent<platform::SphereCollider>()->isTrigger = true;
    player->AddComponent<testing_support::FakeSnakePlayer>();
    // The enemy is still inside. Its earlier contacts must not have used up the single start, and
    // the player's arrival must still be noticed beside it.
    game.Frames(2);
    EXPECT_EQ(group.animation->started, 1);
}

TEST(ObstaclePrefabs, ASlidingBladeSlidesAcrossTheRoadAndSpins) {
    MenuSnake game;
    ASSERT_TRUE(game.AtMenu());
    platform::Node* blade =
        game.Scene().Instantiate(game.app->Assets().LoadPrefab("Prefabs/Level/SlidingBlade"));
    blade->SetPosition(glm::vec3(0, 0, 30));
    platform::Node* carriage = blade->Find("Carriage");
    platform::Node* disc = blade->Find("Carriage/Saw/Disc");
    ASSERT_NE(carriage, nullptr);
    ASSERT_NE(disc, nullptr);
    const ObstacleMoveController& move = *blade->GetComponent<ObstacleMoveController>();
    // Set far beyond any position on the road, so the first frame replaces both.
    float minX = 1e9f, maxX = -1e9f;
    bool spun = false;
    const glm::quat start = disc->LocalRotation();
    // Four seconds of frames have to take the carriage to both ends of its path, since both
    // extremes are checked afterwards.
    for (int frame = 0; frame < 4 * 60; ++frame) {
        game.Frames(1);
        minX = std::min(minX, carriage->LocalPosition().x);
        maxX = std::max(maxX, carriage->LocalPosition().x);
        // The dot product of two unit quaternions is the cosine of half the angle between them, so
        // below 0.9 means a turn of more than about 52 degrees. The absolute value is needed
        // because q and -q are the same rotation. The result is kept once true, as the disc may
        // come round to its first pose again.
        spun = spun || glm::abs(glm::dot(disc->LocalRotation(), start)) < 0.9f;
    }
    // The points are compared in order: the first has to be the end with the smaller x.
    EXPECT_NEAR(minX, move.Points()[0].x, 0.05f);
    EXPECT_NEAR(maxX, move.Points()[1].x, 0.05f);
    EXPECT_TRUE(spun);
}

TEST(ObstaclePrefabs, ASlidingBladeSetToWaitStartsWhenThePlayerReachesItsZone) {
    MenuSnake game;
    ASSERT_TRUE(game.AtMenu());
    platform::Node* blade =
        game.Scene().Instantiate(game.app->Assets().LoadPrefab("Prefabs/Level/SlidingBlade"));
    // Its start zone reaches 2 to 16 in front of it: the player stands 9 in front.
    blade->SetPosition(game.Root()->Position() + glm::vec3(0, 0, 9));
    // Set before any frame has run, so the controller has not yet reached its start, where it
    // would otherwise begin the animations.
    blade->GetComponent<ObstaclesController>()->_shouldEnableOnTrigger = true;
    platform::Node* carriage = blade->Find("Carriage");
    const float start = carriage->LocalPosition().x;
    game.Frames(60);
    // An exact comparison: after a second at the menu the carriage must not have moved at all,
    // although the player is already in the zone.
    EXPECT_EQ(carriage->LocalPosition().x, start) << "waits for the game to start";
    Game().StartGame();
    game.Frames(60);
    EXPECT_NE(carriage->LocalPosition().x, start);
}

}  // namespace
