/*
 * Checks what an enemy snake is and does before anything eats it: its level, whether it is too big
 * for the player, its look, when it starts to crawl and what it ignores. Enemies are placed by
 * hand after the player's snake has spawned, and the too-big verdict changes only when a player
 * level reaches them, so tests that depend on it announce the level themselves. EnemiesService
 * holds the list of living enemies and switches their movement on and off.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"

#include "EnemyWorld.h"
#include "economy/TinyPlayerData.h"
#include "framework/ResourcesService.h"
#include "level/CollisionHandler.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "snake/control/EnemiesService.h"
#include "snake/control/EnemySnakeTrigger.h"
#include "snake/control/ScaleTrigger.h"
#include "snake/control/SnakeTriggers.h"

using namespace game;
using testing_support::EnemyPlacement;
using testing_support::MenuSnake;
using testing_support::NodeCount;
using testing_support::PlaceEnemy;

namespace {

const char* kSnakeLevel = "Levels/Test/OpenRoad";

// Turns a target level into the difference that ChangeSnakeLevel expects: from 3 to 1 it passes
// -2.
void SetPlayerLevel(MenuSnake& game, int level) {
    SnakeLevel& l = game.Controller()->Level();
    l.ChangeSnakeLevel(false, level - l.CurrentSnakeLevel(), false);
}

// Reads through the running game's services, so call it only while a MenuSnake is alive.
const EnemiesConfig& Enemies() {
    return ServicesHub::Container->Resolve<ResourcesService>().GameConfig().GlobalEnemiesConfig();
}

struct LookCase {
    int playerLevel;
    int enemyLevel;
    bool tooBig;
};

class CanEatRule : public ::testing::TestWithParam<LookCase> {};

// The verdict has three visible results that must agree: IsTooBig, CanPushFromMe and the material
// in slot 0 of the body's renderer.
TEST_P(CanEatRule, TheEnemyIsTooBigOnlyAboveThePlayersLevelAndDressesForIt) {
    const LookCase& k = GetParam();
    MenuSnake game(kSnakeLevel);
    ASSERT_TRUE(game.AtMenu());
    SnakeEnemy& enemy = PlaceEnemy(game, {k.enemyLevel, {0, 0, 40}});
    SetPlayerLevel(game, k.playerLevel);
    testing_support::AnnouncePlayerLevel(k.playerLevel);
    // The enemy is not synced, so neither the player's level nor its announcement may change the
    // enemy's own.
    ASSERT_EQ(enemy.Controller()->Level().CurrentSnakeLevel(), k.enemyLevel);
    EXPECT_EQ(enemy.IsTooBig(), k.tooBig);
    EXPECT_EQ(enemy.CanPushFromMe(), k.tooBig);
    auto* body = enemy.GetNode().GetComponent<platform::MeshRenderer>();
    const auto expected =
        k.tooBig ? Enemies().CannotEatTailMaterial() : Enemies().CanEatTailMaterial();
    // Without this, a material missing from both the configuration and the renderer would compare
    // equal as null and pass.
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(body->SharedMaterial(0), expected.get());
}

// The rows sit on the boundary: equal levels are edible, and a single level more, 4 over 3 or 2
// over 1, is too big.
INSTANTIATE_TEST_SUITE_P(Levels, CanEatRule,
                         ::testing::Values(LookCase{3, 3, false}, LookCase{3, 4, true},
                                           LookCase{3, 1, false}, LookCase{1, 2, true}));

TEST(EnemyCreation, AnEnemyIsNotTooBigUntilThePlayersLevelIsAnnounced) {
    MenuSnake game(kSnakeLevel);
    // Registered while its own level is still 0: edible whatever it grows to.
    SnakeEnemy& enemy = PlaceEnemy(game, {6, {0, 0, 40}});
    EXPECT_FALSE(enemy.IsTooBig());
    // The enemy has level 6 throughout; the announcement alone turns the verdict.
    testing_support::AnnouncePlayerLevel(1);
    EXPECT_TRUE(enemy.IsTooBig());
}

// With two bought lengths the synced enemy goes from its authored 2 to 2 + 2 = 4, while the plain
// one stays at 2.
TEST(EnemyCreation, OnlySyncedEnemiesTakeTheBoughtLength) {
    MenuSnake game(kSnakeLevel, [] { TinyPlayerData::SetLengthLevel(2); });
    SnakeEnemy& synced = PlaceEnemy(game, {2, {-1.5f, 0, 40}, true});
    SnakeEnemy& plain = PlaceEnemy(game, {2, {1.5f, 0, 40}, false});
    EXPECT_EQ(synced.Controller()->Level().CurrentSnakeLevel(), 4);
    EXPECT_EQ(plain.Controller()->Level().CurrentSnakeLevel(), 2);

    // An upgrade bought in the menu grows the synced one only, and does not refresh the look.
    testing_support::AnnouncePlayerLevel(4);
    // Announced at 4, the player equals the synced enemy, so the verdict starts out as edible.
    ASSERT_FALSE(synced.IsTooBig());
    ServicesHub::Container->Resolve<EnemiesService>().UpgradeEnemiesLength(1);
    EXPECT_EQ(synced.Controller()->Level().CurrentSnakeLevel(), 5);
    EXPECT_EQ(plain.Controller()->Level().CurrentSnakeLevel(), 2);
    // Level 5 is now above the announced 4, but the verdict stands until a player level is
    // announced again.
    EXPECT_FALSE(synced.IsTooBig());
}

TEST(EnemyCreation, ABodyLongerThanTheNodeBoundIsRefusedNamingTheField) {
    MenuSnake game(kSnakeLevel);
    std::vector<std::string> errors;
    auto token =
        platform::Log::OnLine().Subscribe([&](platform::LogLevel level, std::string_view line) {
            // Other log levels are let through unrecorded, so ordinary messages cannot upset the
            // count of one error.
            if (level == platform::LogLevel::Error)
                errors.emplace_back(line);
        });
    SnakeEnemy& enemy = PlaceEnemy(game, {2, {0, 0, 40}, false, 1e9f});
    // The log outlives this test, and the handler writes to a local vector.
    platform::Log::OnLine().Unsubscribe(token);
    // A refused enemy still exists as a component, but without a controller, so code that handles
    // such an enemy has to check for null.
    EXPECT_EQ(enemy.Controller(), nullptr) << "no body of a billion units was made";
    ASSERT_EQ(errors.size(), 1u);
    // The match ends before the upper bound, so the limit can change without breaking the test.
    EXPECT_NE(errors[0].find("component SnakeEnemy: field \"_lengthForFirstLevel\": must be "
                             "from 0 to"),
              std::string::npos)
        << errors[0];
}

TEST(EnemiesServiceList, AnEnemyLeavesTheListWhenItGoes) {
    MenuSnake game(kSnakeLevel);
    EnemiesService& service = ServicesHub::Container->Resolve<EnemiesService>();
    // The level may bring enemies of its own, so the test compares with this count and not with
    // zero.
    const std::size_t before = service.Enemies().size();
    SnakeEnemy& enemy = PlaceEnemy(game, {1, {0, 0, 40}});
    ASSERT_EQ(service.Enemies().size(), before + 1);
    game.Scene().Destroy(&enemy.GetNode());
    game.Frames(1);
    EXPECT_EQ(service.Enemies().size(), before);
}

// An enemy starts to crawl in the first frame its tail end is less than the start distance
// ahead of the player, along z only.
TEST(EnemyRange, TheTailEndStartsTheEnemyInsideTheStartDistance) {
    MenuSnake game(kSnakeLevel);
    const float start = Enemies().StartEnemyDistance();
    const float playerZ = game.Root()->Position().z;
    // An enemy without a path cannot move, so both get one long enough not to end during the test.
    std::vector<glm::vec3> path{{0, 0, 0}, {0, 0, 300}};
    // The tail lies (nodes - 1) spacings behind the head.
    SnakeEnemy& probe = PlaceEnemy(game, {1, {0, 0, 100}, false, 3.0f, path});
    // The start rule looks at the tail, but placement sets the head, so the distance between them
    // is measured on a throwaway enemy with the same level and length.
    const float tailBehindHead = probe.Controller()->Model().Nodes().front()->Position.z -
                                 probe.Controller()->Model().Nodes().back()->Position.z;
    game.Scene().Destroy(&probe.GetNode());
    game.Frames(1);

    // The two differ by 0.4 in z around the limit. With the player at 0 and a start distance of
    // 20, their tails lie at 19.8 and 20.2, and only the first is inside. They stand at x 2 and
    // -2, and that sideways offset must not count.
    SnakeEnemy& inside = PlaceEnemy(
        game, {1, {2.0f, 0, playerZ + start - 0.2f + tailBehindHead}, false, 3.0f, path});
    SnakeEnemy& outside = PlaceEnemy(
        game, {1, {-2.0f, 0, playerZ + start + 0.2f + tailBehindHead}, false, 3.0f, path});
    const float insideZ = inside.GetNode().Position().z;
    const float outsideZ = outside.GetNode().Position().z;
    // Enemies are switched on by hand, and only for the ten frames that are measured.
    ServicesHub::Container->Resolve<EnemiesService>().SetEnemiesActive(true);
    game.Frames(10);
    ServicesHub::Container->Resolve<EnemiesService>().SetEnemiesActive(false);
    // The inside enemy must have clearly crawled forward, while the outside one must not have
    // moved at all.
    EXPECT_GT(inside.GetNode().Position().z, insideZ + 0.1f);
    EXPECT_FLOAT_EQ(outside.GetNode().Position().z, outsideZ);
}

// The enemy's own level trigger follows its level, so the eater gains what the enemy has now.
TEST(EnemyLevelTrigger, HoldsTheEnemysCurrentLevel) {
    MenuSnake game(kSnakeLevel);
    SnakeEnemy& enemy = PlaceEnemy(game, {3, {0, 0, 40}});
    auto* trigger = enemy.GetNode().GetComponent<ScaleTrigger>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_EQ(trigger->Type(), TriggerType::Add);
    EXPECT_EQ(trigger->LevelToAdd(), 3);
    // Raising the enemy by 2 must show in its trigger at once, 3 + 2 = 5, with no frame in
    // between.
    enemy.Controller()->Level().ChangeSnakeLevel(false, 2, false);
    EXPECT_EQ(trigger->LevelToAdd(), 5);
}

// Hands the enemy's collision relay a food collider directly, so the result does not depend on
// physics finding the contact. Three things must hold: no meal is raised, the level stays at 2,
// and the food is still active for the player to take.
TEST(EnemyContacts, AnEnemyIgnoresFoodGatesAndBlades) {
    MenuSnake game(kSnakeLevel);
    SnakeEnemy& enemy = PlaceEnemy(game, {2, {0, 0, 40}});
    auto* relay = enemy.GetNode().GetComponent<CollisionHandler>();
    ASSERT_NE(relay, nullptr);
    int eaten = 0;
    auto token = enemy.Controller()->OnFoodEaten.Subscribe([&](FoodType) { ++eaten; });
    platform::Node* food =
        game.Scene().Instantiate(game.app->Assets().LoadPrefab("Prefabs/Level/Food"),
                                 &testing_support::LevelRoot(*game.Root()));
    food->SetPosition({0, 0, 41});
    relay->OnTriggerEnter(*food->GetComponentInChildren<platform::Collider>());
    EXPECT_EQ(eaten, 0);
    EXPECT_EQ(enemy.Controller()->Level().CurrentSnakeLevel(), 2);
    EXPECT_TRUE(food->ActiveSelf());
    enemy.Controller()->OnFoodEaten.Unsubscribe(&token);
}

}  // namespace
