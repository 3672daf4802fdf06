/*
 * Plays the real game without a window and lets the player's snake run into one enemy.
 * RunIntoEnemy steps the app until its time is up, places the enemy as soon as the player's snake
 * exists, and gathers what happened into an EnemyRun. The two tests then judge that record for an
 * enemy that can be eaten and for one that is too big.
 */
#include <gtest/gtest.h>

#include "EnemyWorld.h"
#include "app/GameApp.h"
#include "framework/GameBootstrapper.h"
#include "framework/PlayerService.h"
#include "framework/ServicesHub.h"
#include "snake/control/EnemiesService.h"
#include "snake/control/SnakePlayer.h"
#include "snake/control/SnakePlayerController.h"
#include "testing/HeadlessRun.h"

using namespace game;

namespace {

// The levels start at -1, which stays if the player's snake never appeared; the tests assert
// startLevel first for that reason.
struct EnemyRun {
    int snakesEaten = 0;
    int startLevel = -1;
    int endLevel = -1;
    bool enemyGone = false;
    bool pushedBack = false;
};

// Holds the finger down from the first second (the press starts the level and steers); one
// enemy of `enemyLevel` waits in the lane 16 units ahead of the player's start.
EnemyRun RunIntoEnemy(int enemyLevel, double seconds) {
    game::CommandLine c = testing_support::HeadlessRun("enemy-run", "1.0 down 270 700\n", seconds,
                                                       "Levels/Test/OpenRoad");
    GameApp app(c);
    EnemyRun r;
    SnakeEnemy* enemy = nullptr;
    platform::Node* enemyNode = nullptr;
    platform::EventToken eatToken = 0;
    SnakePlayerController* controller = nullptr;
    float lastZ = 0.0f;
    while (!app.ShouldStop()) {
        app.Frame(0.0f);
        // The first frames may pass before the services, the player or its controller exist, so
        // each is checked before use.
        if (!ServicesHub::Container || !GameBootstrapper::Instance())
            continue;
        platform::Node* player = ServicesHub::Container->Resolve<PlayerService>().Player();
        SnakePlayer* snake = player ? player->GetComponent<SnakePlayer>() : nullptr;
        if (!snake || !snake->SnakeController())
            continue;
        // A null enemyNode marks the one frame in which the enemy is placed and the starting
        // values are taken; measuring begins with the next frame.
        if (!enemyNode) {
            controller = snake->SnakeController();
            r.startLevel = controller->Level().CurrentSnakeLevel();
            eatToken = controller->OnFoodEaten.Subscribe([&r](FoodType t) {
                if (t == FoodType::Snake)
                    ++r.snakesEaten;
            });
            enemy = &testing_support::PlaceEnemy(
                *player->GetScene(), *player, app.Assets().LoadPrefab("Prefabs/Game/EnemySnake"),
                {enemyLevel, player->Position() + glm::vec3(0.0f, 0.0f, 16.0f)});
            enemyNode = &enemy->GetNode();
            // Authored enemies exist before the snake's spawn announces its level.
            testing_support::AnnouncePlayerLevel(r.startLevel);
            lastZ = player->Position().z;
            continue;
        }
        const float z = player->Position().z;
        // Forward is +z. The margin ignores tiny shifts: from 10.00 to 9.98 counts as a push, to
        // 9.995 does not.
        if (z < lastZ - 0.01f)
            r.pushedBack = true;
        lastZ = z;
        r.endLevel = controller->Level().CurrentSnakeLevel();
    }
    // The level and its snakes are still in place: the run stopped by time.
    const auto& enemies = ServicesHub::Container->Resolve<EnemiesService>().Enemies();
    // An eaten enemy may already be destroyed, so only its address is looked up. An enemy never
    // placed would count as gone too, which the tests' check of startLevel rules out.
    r.enemyGone = std::find(enemies.begin(), enemies.end(), enemy) == enemies.end();
    // r is declared after app and is destroyed before it, so the handler must not stay subscribed
    // while the app shuts down.
    if (controller)
        controller->OnFoodEaten.Unsubscribe(&eatToken);
    return r;
}

// Both snakes are at level 1: an equal level is enough to eat, and the meal adds the enemy's
// level, 1 + 1 = 2.
TEST(EnemyRun, ThePlayerRunsIntoASmallerEnemyAndEatsIt) {
    EnemyRun r = RunIntoEnemy(1, 6.0);
    ASSERT_EQ(r.startLevel, 1);
    EXPECT_EQ(r.snakesEaten, 1);
    EXPECT_EQ(r.endLevel, r.startLevel + 1);
    EXPECT_TRUE(r.enemyGone) << "sucked in and removed";
    EXPECT_FALSE(r.pushedBack);
}

// Level 4 against 1. The push has to show in the movement, while the player's level and the
// enemy's place in the list stay as they were.
TEST(EnemyRun, ABiggerEnemyPushesThePlayerBackAndIsNotEaten) {
    EnemyRun r = RunIntoEnemy(4, 4.0);
    ASSERT_EQ(r.startLevel, 1);
    EXPECT_EQ(r.snakesEaten, 0);
    EXPECT_TRUE(r.pushedBack);
    EXPECT_FALSE(r.enemyGone);
    EXPECT_EQ(r.endLevel, r.startLevel);
}

}  // namespace
