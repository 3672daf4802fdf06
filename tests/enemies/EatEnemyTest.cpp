/*
 * Checks the way an enemy snake is bitten, eaten and removed. The player's bite sensor reports an
 * enemy with the index of the bitten node, and that report either eats the enemy or pushes the
 * player back, depending on their levels. Eating raises the player's level, sends a bulge along
 * the player's body and gives the enemy a suction movement that takes its nodes away. The tests
 * enter this path at different points: some run frames and let the sensor report, some invoke the
 * hub's event, and some run a behaviour directly.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "EnemyWorld.h"
#include "framework/GameBootstrapper.h"
#include "framework/IService.h"
#include "snake/body/SnakeModel.h"
#include "snake/body/SnakePhysics.h"
#include "snake/body/SwallowScaleEffect.h"
#include "snake/control/EatEnemySnakeBehaviour.h"
#include "snake/control/EatEnemySnakeHandler.h"
#include "snake/control/EnemiesService.h"
#include "snake/control/EnemySnakeTrigger.h"
#include "snake/control/SnakeFoodTrigger.h"
#include "snake/control/SnakeTriggers.h"
#include "snake/control/SuctionSnakeBehaviour.h"
#include "snake/movement/SnakeMovement.h"
#include "snake/movement/SuctionSnakeMovement.h"

using namespace game;
using testing_support::EnemyPlacement;
using testing_support::MenuSnake;
using testing_support::NodeCount;
using testing_support::PlaceEnemy;

namespace {

const char* kLevel = "Levels/Test/OpenRoad";

// An enemy whose tail end lies a little inside the player's bite zone.
SnakeEnemy& PlaceInBiteZone(MenuSnake& game, int level) {
    // The placement is worked out from the player's head as it stands before the probe is made.
    const float headZ = game.Root()->Position().z;
    // The body's length depends on the level, so a throwaway enemy of the same level is placed far
    // ahead and measured from its first node to its last.
    SnakeEnemy& probe = PlaceEnemy(game, {level, {0, 0, 80}});
    const float length = probe.Controller()->Model().Nodes().front()->Position.z -
                         probe.Controller()->Model().Nodes().back()->Position.z;
    // The probe is destroyed and a frame is run before the real enemy is placed, so that only one
    // of them is left to be reported.
    game.Scene().Destroy(&probe.GetNode());
    game.Frames(1);
    // The body trails towards lower z, so adding its length puts the tail end 0.4 ahead of the
    // player's head. With a length of 3 and the player at 0, the enemy's head is at 3.4 and its
    // tail at 0.4.
    return PlaceEnemy(game, {level, {0, 0, headZ + 0.4f + length}});
}

EnemySnakeTrigger& BiteSensor(MenuSnake& game) {
    EnemySnakeTrigger* sensor = game.Root()->GetComponent<SnakeTriggers>()->_enemySnakeTrigger;
    EXPECT_NE(sensor, nullptr);
    return *sensor;
}

// Being in the hub's list is only half of it: after one frame the sensor's position must match the
// player's root, which shows that it is kept up to date.
TEST(BiteSensor, ThePlayersTemplateCarriesItAndTheHubRelaysIt) {
    MenuSnake game(kLevel);
    SnakeTriggers& hub = *game.Root()->GetComponent<SnakeTriggers>();
    EnemySnakeTrigger& sensor = BiteSensor(game);
    const auto& listed = hub.UpdateableTriggers();
    EXPECT_NE(std::find(listed.begin(), listed.end(), &sensor), listed.end());
    game.Frames(1);
    EXPECT_EQ(sensor.Position, game.Root()->Position());
}

TEST(BiteSensor, ABodyPartReportsTheNodeNearestToIt) {
    MenuSnake game(kLevel);
    SnakeEnemy& enemy = PlaceInBiteZone(game, 3);
    std::vector<std::pair<SnakeEnemy*, int>> reports;
    // The handler fills a local vector by reference, so it is unsubscribed as soon as the frames
    // have run.
    auto token = BiteSensor(game).OnTriggered.Subscribe(
        [&](SnakeEnemy* e, int index) { reports.emplace_back(e, index); });
    game.Frames(2);
    BiteSensor(game).OnTriggered.Unsubscribe(&token);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back().first, &enemy);
    // The tail end is in the zone: a node far back along the body.
    const int count = NodeCount(*enemy.Controller());
    // The exact node depends on the body's spacing, so the test asks only for the rear half and a
    // valid index: with 12 nodes, 7 to 11 pass.
    EXPECT_GT(reports.back().second, count / 2);
    EXPECT_LT(reports.back().second, count);
}

TEST(BiteSensor, AHitOnTheEnemysRootReportsNodeZero) {
    MenuSnake game(kLevel);
    const float headZ = game.Root()->Position().z;
    SnakeEnemy& enemy = PlaceEnemy(game, {1, {0, 0, headZ + 0.9f}});
    // With no body parts only the root's volume can be in the zone.
    enemy.Controller()->Physics().RemoveAllParts();
    std::vector<int> indices;
    auto token = BiteSensor(game).OnTriggered.Subscribe([&](SnakeEnemy* e, int index) {
        // Keeps only reports about the enemy placed here, so another enemy in the level cannot
        // affect the result.
        if (e == &enemy)
            indices.push_back(index);
    });
    game.Frames(2);
    BiteSensor(game).OnTriggered.Unsubscribe(&token);
    ASSERT_FALSE(indices.empty());
    EXPECT_EQ(indices.back(), 0);
}

// One meeting between the player and an enemy. eatenAfterContact is the number of snake meals
// expected after several frames of contact, 1 or 0. Equal levels count as edible; one level above
// the player does not.
struct BiteCase {
    const char* name;
    int playerLevel;
    int enemyLevel;
    int eatenAfterContact;
};

class BiteRule : public ::testing::TestWithParam<BiteCase> {};

// The sensor reports every frame; an enemy is eaten on the first report or never.
TEST_P(BiteRule, AnEnemyInTheZoneIsEatenOnceOrNotAtAll) {
    const BiteCase& k = GetParam();
    MenuSnake game(kLevel);
    SnakeLevel& level = game.Controller()->Level();
    // ChangeSnakeLevel takes a difference, not a target: going from 1 to 3 passes 2.
    level.ChangeSnakeLevel(false, k.playerLevel - level.CurrentSnakeLevel(), false);
    const float headZ = game.Root()->Position().z;
    SnakeEnemy& enemy = PlaceInBiteZone(game, k.enemyLevel);
    // The enemy was placed after the player's spawn and counts as edible until a level is
    // announced. Without this call the level 4 enemy would be eaten by the level 3 player.
    testing_support::AnnouncePlayerLevel(level.CurrentSnakeLevel());
    int eaten = 0;
    auto token = game.Controller()->OnFoodEaten.Subscribe([&](FoodType t) {
        if (t == FoodType::Snake)
            ++eaten;
    });
    int reports = 0;
    auto reportToken = BiteSensor(game).OnTriggered.Subscribe([&](SnakeEnemy*, int) { ++reports; });
    game.Frames(6);
    // At least two reports are needed for the next check to mean anything: one meal after a single
    // report would not show that later reports leave the enemy alone.
    EXPECT_GE(reports, 2) << "the enemy stays in the zone for several frames";
    EXPECT_EQ(eaten, k.eatenAfterContact);
    if (k.eatenAfterContact == 0) {
        // It pushed the player back instead.
        EXPECT_LT(game.Root()->Position().z, headZ);
        // Rising to the enemy's level makes it edible: the next report eats it.
        level.ChangeSnakeLevel(false, k.enemyLevel - level.CurrentSnakeLevel(), false);
        // No level is announced by hand this time, so the level change itself has to reach the
        // enemy and clear its verdict.
        EXPECT_FALSE(enemy.IsTooBig());
        // The player has been pushed back and may be out of reach, so the report is raised on the
        // hub directly, with node 0.
        game.Root()->GetComponent<SnakeTriggers>()->OnSnakeEnemy.Invoke(&enemy, 0);
        EXPECT_EQ(eaten, 1);
    }
    BiteSensor(game).OnTriggered.Unsubscribe(&reportToken);
    game.Controller()->OnFoodEaten.Unsubscribe(&token);
}

INSTANTIATE_TEST_SUITE_P(Levels, BiteRule,
                         ::testing::Values(BiteCase{"SameLevel", 3, 3, 1},
                                           BiteCase{"Smaller", 3, 1, 1},
                                           BiteCase{"TooBig", 3, 4, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// One bite and the levels the player should gain from it. nearHead picks the bitten node: 1, just
// behind the head, or the last one.
struct EatCase {
    const char* name;
    int enemyLevel;
    bool nearHead;  // the bitten node is within the partial-bite fraction
    int gain;
};

class EatBehaviour : public ::testing::TestWithParam<EatCase> {};

// A level 3 enemy bitten at its last node gives 3 levels, but bitten at node 1 it gives only 1,
// because the tail is cut off before the gain is counted. A level 1 enemy that dies of that cut
// still gives 1.
TEST_P(EatBehaviour, ThePlayerGainsWhatTheEnemyHasLeftAndAtLeastOne) {
    const EatCase& k = GetParam();
    MenuSnake game(kLevel);
    SnakePlayerController& player = *game.Controller();
    const int before = player.Level().CurrentSnakeLevel();
    SnakeEnemy& enemy = PlaceEnemy(game, {k.enemyLevel, {0, 0, 40}});
    SnakeEnemyController& enemyController = *enemy.Controller();
    const int count = NodeCount(enemyController);
    const int bitten = k.nearHead ? 1 : count - 1;
    game.Frames(2);
    // Confirms that the chosen node falls on the intended side of the configured fraction. If the
    // configuration or the body length changes, the test stops here and not at a puzzling gain.
    ASSERT_EQ(enemyController.Model().GetAbsoluteNodeLength(bitten) <
                  enemyController.Config().PartialBitePercent(),
              k.nearHead);
    bool died = false;
    auto token = enemyController.OnSnakeDied.Subscribe([&] { died = true; });

    // The behaviour is built with the prey and the bitten node, then given the eater, and only
    // then run.
    EatEnemySnakeBehaviour eat(enemyController, bitten);
    eat.Initialize(player);
    eat.Behave();

    EXPECT_EQ(player.Level().CurrentSnakeLevel(), before + k.gain);
    if (k.nearHead) {
        EXPECT_LE(NodeCount(enemyController), 10) << "the tail was cut off first";
    }
    // Only a level 1 enemy bitten near the head raises OnSnakeDied during the bite itself; the
    // other rows must leave it silent.
    EXPECT_EQ(died, k.nearHead && k.enemyLevel == 1);
    if (!died)
        enemyController.OnSnakeDied.Unsubscribe(&token);
}

INSTANTIATE_TEST_SUITE_P(Bites, EatBehaviour,
                         ::testing::Values(EatCase{"WholeEnemy", 3, false, 3},
                                           EatCase{"PartialBite", 3, true, 1},
                                           EatCase{"LevelOneKilledByTheBite", 1, true, 1},
                                           EatCase{"LevelOneWhole", 1, false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The eater keeps a few bulges and suctions for its meals; more meals under way at once than
// it keeps must each still get their own, and a bulge still travelling is never restarted.
TEST(EatBehaviour, MealsUnderWayAtOnceEachHaveTheirOwnBulgeAndSuction) {
    MenuSnake game(kLevel);
    SnakePlayerController& player = *game.Controller();
    // Level 8 keeps each of the level 2 enemies edible, and the gains from earlier meals only
    // widen the gap.
    player.Level().ChangeSnakeLevel(false, 8 - player.Level().CurrentSnakeLevel(), false);
    testing_support::AnnouncePlayerLevel(player.Level().CurrentSnakeLevel());
    // One more meal than is made up front, so the last one finds no ready bulge or suction that is
    // free.
    constexpr int meals = static_cast<int>(EatEnemySnakeHandler::MEALS_MADE_UP_FRONT) + 1;
    std::vector<SnakeEnemy*> enemies;
    // Enemies alternate between x -1.5 and 1.5 and stand 12 units apart along z, at 40, 52, 64 and
    // so on.
    for (int i = 0; i < meals; ++i)
        enemies.push_back(&PlaceEnemy(game, {2, {i % 2 == 0 ? -1.5f : 1.5f, 0, 40.0f + 12 * i}}));
    game.Frames(1);
    SnakeTriggers& hub = *game.Root()->GetComponent<SnakeTriggers>();
    std::vector<const INodesScaleEffect*> bulges;
    std::vector<const ISnakeMovement*> suctions;
    float firstStart = 0.0f;
    for (SnakeEnemy* enemy : enemies) {
        ASSERT_FALSE(enemy->IsTooBig());
        // Biting the last node eats the enemy whole, so the suction has a full body to work on.
        hub.OnSnakeEnemy.Invoke(enemy, NodeCount(*enemy->Controller()) - 1);
        const ISnakeMovement* suction = enemy->Controller()->Movement().MovementModifier();
        ASSERT_NE(dynamic_cast<const SuctionSnakeMovement*>(suction), nullptr);
        EXPECT_EQ(&dynamic_cast<const SuctionSnakeMovement*>(suction)->Target(), game.Root());
        suctions.push_back(suction);
        // The newest effect is expected at the back of the list, so this is the bulge of the meal
        // just started.
        bulges.push_back(player.Model().NodeScaleEffects().back().get());
        ASSERT_NE(dynamic_cast<const SwallowScaleEffect*>(bulges.back()), nullptr);
        if (bulges.size() == 1)
            firstStart = bulges.front()->Position();
        // Two frames let this bulge move before the next meal begins, while it is still under way.
        // A restart would then show in its position.
        game.Frames(2);
    }
    // Compares each pair once; sharing between any two meals is an error, not only between
    // neighbours.
    for (int i = 0; i < meals; ++i) {
        for (int j = 0; j < i; ++j) {
            EXPECT_NE(bulges[i], bulges[j]) << "meals " << j << " and " << i;
            EXPECT_NE(suctions[i], suctions[j]) << "meals " << j << " and " << i;
        }
    }
    EXPECT_GT(bulges.front()->Position(), firstStart) << "the first bulge travelled on";
}

// Initialize() accepts an enemy's controller, but Behave() must then change nothing: the eater
// stays at level 5 and the prey keeps its nodes.
TEST(EatBehaviour, AnEnemyControllerCannotEat) {
    MenuSnake game(kLevel);
    SnakeEnemy& eater = PlaceEnemy(game, {5, {-2, 0, 40}});
    SnakeEnemy& prey = PlaceEnemy(game, {1, {2, 0, 40}});
    const int preyNodes = NodeCount(*prey.Controller());
    EatEnemySnakeBehaviour eat(*prey.Controller(), 1);
    eat.Initialize(*eater.Controller());
    eat.Behave();
    EXPECT_EQ(eater.Controller()->Level().CurrentSnakeLevel(), 5);
    EXPECT_EQ(NodeCount(*prey.Controller()), preyNodes);
}

TEST(Suction, SixNodesOrFewerVanishOnTheFirstStep) {
    MenuSnake game(kLevel);
    // 4 base nodes and 2 for its level.
    SnakeEnemy& enemy = PlaceEnemy(game, {1, {0, 0, 40}, false, 1.2f});
    ASSERT_EQ(NodeCount(*enemy.Controller()), 6);
    SuctionSnakeBehaviour suction(ServicesHub::Container->Resolve<ICoroutineRunnerService>());
    enemy.Controller()->SetBehavior(suction);
    // No frame runs after SetBehavior, so the node must already be destroyed within that call.
    EXPECT_TRUE(enemy.GetNode().IsDestroyed());
}

TEST(Suction, ALongerEnemyShrinksFromItsTailUntilItIsGone) {
    MenuSnake game(kLevel);
    SnakeEnemy& enemy = PlaceEnemy(game, {4, {0, 0, 40}});
    platform::Node* node = &enemy.GetNode();
    SnakeEnemyController& c = *enemy.Controller();
    const int start = NodeCount(c);
    // Keeps the enemy well above the six nodes that vanish at once, so the shrinking can be seen
    // after a few frames.
    ASSERT_GT(start, 12);
    SuctionSnakeBehaviour suction(ServicesHub::Container->Resolve<ICoroutineRunnerService>());
    c.SetBehavior(suction);
    game.Frames(3);
    ASSERT_FALSE(node->IsDestroyed());
    EXPECT_LT(NodeCount(c), start);
    // s / d nodes a second: well within a few seconds at the configured speeds.
    EnemiesService& service = ServicesHub::Container->Resolve<EnemiesService>();
    // The enemy may be destroyed during the loop, so its address is only compared with the list's
    // entries and never followed. The limit of 600 frames keeps a stuck suction from hanging the
    // run.
    for (int i = 0; i < 600 && std::find(service.Enemies().begin(), service.Enemies().end(),
                                         &enemy) != service.Enemies().end();
         ++i)
        game.Frames(1);
    // The loop also ends when its frames run out, so the search is repeated to tell the two
    // endings apart.
    EXPECT_EQ(std::find(service.Enemies().begin(), service.Enemies().end(), &enemy),
              service.Enemies().end());
}

}  // namespace
