// The player controller's contact rules, driven by hand on a snake spawned at the main menu.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "MenuSnake.h"
#include "economy/TinyPlayerData.h"
#include "framework/VfxEffectsService.h"
#include "level/CollisionHandler.h"
#include "level/Damager.h"
#include "level/Food.h"
#include "level/PathElement.h"
#include "platform/anim/Animator.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/physics/BoxCollider.h"
#include "snake/body/ISnakeLevelPlane.h"
#include "snake/body/SnakeConfig.h"
#include "snake/body/SnakeHead.h"
#include "snake/body/SnakeLevel.h"
#include "snake/body/SnakeModel.h"
#include "snake/body/SnakeView.h"
#include "snake/control/ScaleTrigger.h"
#include "snake/control/SnakeTriggers.h"
#include "snake/movement/BackwardMovementApplier.h"
#include "snake/movement/BackwardPushSnakeMovement.h"
#include "snake/movement/ForwardMovementApplier.h"
#include "snake/movement/PathSnakeMovement.h"
#include "snake/movement/PushSnakeMovement.h"
#include "snake/movement/SmoothBackwardMovementApplier.h"
#include "snake/movement/SnakeMovement.h"
#include "snake/movement/SuctionSnakeMovement.h"

using namespace game;
using testing_support::MenuSnake;

namespace {

int NodeCount(SnakeControllerBase& c) {
    return static_cast<int>(c.Model().Nodes().size());
}

// Raises the level and lets the body grow to its new length (10 + 2 L nodes).
void GrowTo(MenuSnake& game, int level) {
    // Asks for the difference to the wanted level and then steps frames until the body has caught
    // up. From level 1 to 11 that is a change of 10 and a target of 10 + 2 * 11 = 32 nodes. The
    // limit of 1200 frames ends the wait if the length is never reached.
    SnakePlayerController& c = *game.Controller();
    c.Level().ChangeSnakeLevel(false, level - c.Level().CurrentSnakeLevel(), false);
    const int target = 10 + 2 * level;
    for (int i = 0; i < 1200 && NodeCount(c) != target; ++i)
        game.Frames(1);
    // A failed ASSERT leaves this helper only; the calling test carries on, which is why some
    // callers check the level or the node count again.
    ASSERT_EQ(NodeCount(c), target);
}

// A volume on `layer` at the given world position, carrying the components the test adds.
platform::Node& Volume(MenuSnake& game, const char* name, platform::LayerType layer,
                       const glm::vec3& position) {
    platform::Node* node = game.Scene().CreateNode(name);
    node->SetLayer(static_cast<int>(layer));
    node->SetPosition(position);
    auto* box = node->AddComponent<platform::BoxCollider>();
    // Marked as a trigger, matching the OnTriggerEnter path that Touch() drives.
    box->isTrigger = true;
    return *node;
}

// Hands the contact straight to the root's handler, without a physics step. The rules have run by
// the time this returns, so a test can check the result on the next line. The volume must carry a
// collider, because the pointer is dereferenced unchecked.
void Touch(MenuSnake& game, platform::Node& volume) {
    game.Root()->GetComponent<CollisionHandler>()->OnTriggerEnter(
        *volume.GetComponent<platform::Collider>());
}

// One cut and its expected outcome. A `cut` of 999 is replaced in the test by the node count
// before the cut. When `dies` is set, the two "after" fields are not read, but `log` must be
// given.
struct SliceCase {
    int level;
    int cut;
    bool dies;
    int levelAfter;   // when alive
    int nodesAfter;   // -1: the cut index itself
    const char* log;  // the line written, if any
};

class SliceRule : public ::testing::TestWithParam<SliceCase> {};

TEST_P(SliceRule, SetsTheLevelFromWhatRemains) {
    const SliceCase& k = GetParam();
    MenuSnake game;
    ASSERT_TRUE(game.AtMenu());
    SnakePlayerController& c = *game.Controller();
    // The table's numbers are worked out from ten base nodes and two a level. If the config
    // changes, these asserts say so before the rows fail in confusing ways.
    const int first = c.Config().InitNodesCount();
    const int per = c.Config().LengthForOneLevel();
    ASSERT_EQ(first, 10);
    ASSERT_EQ(per, 2);
    if (k.level > 1)
        GrowTo(game, k.level);
    ASSERT_EQ(c.Level().CurrentSnakeLevel(), k.level);
    const int before = NodeCount(c);

    // Log lines and the death go into one list, so their order can be compared as well as their
    // presence.
    std::vector<std::string> order;
    auto logToken = platform::Log::OnLine().Subscribe([&](platform::LogLevel, std::string_view l) {
        if (l.find("[SLICE]") != std::string_view::npos)
            order.emplace_back(l);
    });
    auto diedToken = c.OnSnakeDied.Subscribe([&] { order.emplace_back("died"); });
    const int cut = k.cut == 999 ? before : k.cut;
    c.Slice(cut);
    // The handler refers to the local `order`, so it is taken off the global log before any of the
    // ways out of this test.
    platform::Log::OnLine().Unsubscribe(&logToken);

    // A dead snake has no level or length worth checking, so these rows end here, after exactly
    // one [SLICE] line followed by the death.
    if (k.dies) {
        ASSERT_EQ(order.size(), 2u);
        EXPECT_NE(order[0].find(k.log), std::string::npos);
        EXPECT_EQ(order[1], "died") << "the line comes before the death";
        return;
    }
    c.OnSnakeDied.Unsubscribe(&diedToken);
    EXPECT_EQ(c.Level().CurrentSnakeLevel(), k.levelAfter);
    // With -1 in the table the body keeps as many nodes as the cut index: a cut at 12 leaves 12. A
    // cut at the full length of 32 gives min(32, 32) = 32. The row cut at 3 names 10 instead,
    // because a body that short is filled up again to the base length.
    const int expectedNodes = k.nodesAfter >= 0 ? k.nodesAfter : std::min(cut, before);
    EXPECT_EQ(NodeCount(c), expectedNodes);
    // A null `log` means that the cut must write no [SLICE] line at all.
    if (k.log) {
        ASSERT_EQ(order.size(), 1u);
        EXPECT_NE(order[0].find(k.log), std::string::npos);
    } else {
        EXPECT_TRUE(order.empty());
    }
}

// Ten base nodes, two a level: a level-L body has 10 + 2 L nodes (32 at level 11).
INSTANTIATE_TEST_SUITE_P(
    Cuts, SliceRule,
    ::testing::Values(SliceCase{1, 3, true, 0, 0, "[SLICE] should die"},
                      SliceCase{1, 0, true, 0, 0, "[SLICE] should die"},   // clamped to 1
                      SliceCase{1, -5, true, 0, 0, "[SLICE] should die"},  // clamped to 1
                      SliceCase{5, 3, false, 1, 10,
                                "[SLICE] should grow after slice"},  // refilled at once
                      SliceCase{11, 12, false, 1, -1, nullptr},  // (13 - 10 - 2) / 2 = 0 → level 1
                      SliceCase{11, 20, false, 4, -1, nullptr},  // (21 - 12) / 2 = 4
                      SliceCase{11, 999, false, 10, -1, nullptr}
                      // at the node count: nothing cut, (33 - 12) / 2
                      ));

TEST(DamageRule, CutsOnceThenIgnoresHitsUntilTheInvincibilityEnds) {
    MenuSnake game;
    ASSERT_TRUE(game.AtMenu());
    SnakePlayerController& c = *game.Controller();
    GrowTo(game, 11);
    // A reference to the live list: after a cut, the indices below address what is left of the
    // body.
    const SnakeNodeList& nodes = c.Model().Nodes();
    ASSERT_GE(nodes.size(), 30u);
    // A blade across the body, level with node 24: everything from there back falls off.
    platform::Node& blade =
        Volume(game, "Blade", platform::LayerType::Obstacles, nodes[24]->Position);
    blade.AddComponent<Damager>();

    Touch(game, blade);
    const int afterFirst = NodeCount(c);
    EXPECT_LT(afterFirst, 30);
    EXPECT_TRUE(c.IsInvincible());
    const int levelAfterFirst = c.Level().CurrentSnakeLevel();

    // Put on the fourth node from the new tail, so the blade again lies across nodes that still
    // exist. With 24 nodes left that is node 20. Without the invincibility this touch would
    // shorten the body, so an unchanged count proves the rule.
    blade.SetPosition(nodes[static_cast<std::size_t>(afterFirst) - 4]->Position);
    Touch(game, blade);
    EXPECT_EQ(NodeCount(c), afterFirst) << "a second hit while invincible cuts nothing";
    EXPECT_EQ(c.Level().CurrentSnakeLevel(), levelAfterFirst);

    // Seconds become frames at 60 a second, with three more as margin: a window of 1 s would give
    // 63 frames.
    const int wait = static_cast<int>(c.Config().InvincibilityAfterSlice() * 60.0f) + 3;
    game.Frames(wait);
    EXPECT_FALSE(c.IsInvincible());
    // Counted again after the wait, since the snake has been stepped for many frames and the
    // earlier count may no longer hold.
    const int beforeThird = NodeCount(c);
    blade.SetPosition(nodes[static_cast<std::size_t>(beforeThird) - 4]->Position);
    Touch(game, blade);
    EXPECT_LT(NodeCount(c), beforeThird) << "after the wait a hit cuts again";
}

// A cut that kills a first-level snake still begins its invincibility, and the dead snake's
// controller is freed at the end of that frame: the routine that would end the invincibility
// belongs to it and must end with it, never resume on the freed controller.
TEST(DamageRule, AFatalCutLeavesNoInvincibilityRoutineBehind) {
    MenuSnake game;
    ASSERT_TRUE(game.AtMenu());
    SnakePlayerController& c = *game.Controller();
    ASSERT_EQ(c.Level().CurrentSnakeLevel(), 1);
    // Node 2 lies far inside the ten base nodes, so a first-level snake can't survive a cut there.
    platform::Node& blade =
        Volume(game, "Blade", platform::LayerType::Obstacles, c.Model().Nodes()[2]->Position);
    blade.AddComponent<Damager>();
    // Read now because the controller behind `c` is gone after the next frame. The same goes for
    // the routine handle below, which is copied while the controller still exists.
    const float window = c.Config().InvincibilityAfterSlice();

    Touch(game, blade);
    ASSERT_EQ(c.Level().CurrentSnakeLevel(), 0) << "the cut killed the snake";
    const platform::RoutineHandle invincibility = c.InvincibilityRoutine();
    platform::RoutineRunner& runner = GameBootstrapper::Instance()->Routines();
    // Shows that the routine had really started; otherwise finding it stopped later would prove
    // nothing.
    ASSERT_TRUE(runner.IsRunning(invincibility));
    game.Frames(1);
    ASSERT_EQ(game.Player(), nullptr) << "the snake's root component and controller are gone";
    EXPECT_FALSE(runner.IsRunning(invincibility));
    // Steps ten frames past the moment the routine would have resumed, so a routine left behind
    // would get its chance to run on the freed controller.
    game.Frames(static_cast<int>(window * 60.0f) + 10);
}

TEST(ContactDispatch, OnlyTheRuleOfTheTouchedLayerApplies) {
    MenuSnake game;
    ASSERT_TRUE(game.AtMenu());
    SnakePlayerController& c = *game.Controller();
    const glm::vec3 ahead = game.Root()->Position() + glm::vec3(0, 0, 0.5f);
    const int level = c.Level().CurrentSnakeLevel();
    const int count = NodeCount(c);

    // A volume carrying every rule's component, on layers whose contacts mean nothing.
    for (platform::LayerType layer :
         {platform::LayerType::Snake, platform::LayerType::SnakePart, platform::LayerType::Ground,
          platform::LayerType::Holes, platform::LayerType::Default}) {
        // Carries both Food and Damager, so if the layer were not checked first, the volume would
        // be eaten or would cut the snake. Still active, same level, same length and no
        // invincibility together show that neither rule ran.
        platform::Node& v = Volume(game, "Everything", layer, ahead);
        v.AddComponent<Food>();
        v.AddComponent<Damager>();
        Touch(game, v);
        EXPECT_TRUE(v.ActiveSelf()) << "layer " << static_cast<int>(layer);
        EXPECT_EQ(c.Level().CurrentSnakeLevel(), level) << "layer " << static_cast<int>(layer);
        EXPECT_EQ(NodeCount(c), count) << "layer " << static_cast<int>(layer);
        EXPECT_FALSE(c.IsInvincible());
    }
    // The right layer without the component is ignored too.
    Touch(game, Volume(game, "BareFood", platform::LayerType::Food, ahead));
    // The opposite case: the layer matches, but there is no Damager to act on.
    Touch(game, Volume(game, "BareObstacle", platform::LayerType::Obstacles, ahead));
    EXPECT_EQ(c.Level().CurrentSnakeLevel(), level);
    EXPECT_FALSE(c.IsInvincible());

    // Food on the food layer is eaten: level first, then the pickup disappears.
    platform::Node& food = Volume(game, "Food", platform::LayerType::Food, ahead);
    food.AddComponent<Food>();
    int eaten = 0;
    // Adds one only for a Blob, the type this Food reports although the test sets none. The
    // handler is taken off again right after the touch because it refers to a local.
    auto token = c.OnFoodEaten.Subscribe([&](FoodType t) { eaten += t == FoodType::Blob; });
    Touch(game, food);
    c.OnFoodEaten.Unsubscribe(&token);
    EXPECT_EQ(eaten, 1);
    EXPECT_FALSE(food.ActiveSelf());
    EXPECT_GT(c.Level().CurrentSnakeLevel(), level);
}

TEST(FoodSensor, OpensTheMouthWhileFoodIsAheadAndClosesItAfter) {
    MenuSnake game;
    ASSERT_TRUE(game.AtMenu());
    SnakePlayerController& c = *game.Controller();
    platform::Animator* head = c.View().Head().GetAnimator();
    ASSERT_NE(head, nullptr);
    // The sensor works while frames are stepped, so each change of the scene is followed by a few
    // frames before the animator is read. The first reading shows that the mouth starts closed.
    game.Frames(3);
    EXPECT_FALSE(head->GetBool(SnakeHead::SHOULD_OPEN_MOUTH_NAME));

    // Far enough ahead to be seen and not yet eaten. Touch() is not used here, because the sensor
    // has to find the food by itself.
    platform::Node& food = Volume(game, "Food", platform::LayerType::Food,
                                  game.Root()->Position() + glm::vec3(0, 0, 1.5f));
    food.AddComponent<Food>();
    game.Frames(3);
    EXPECT_TRUE(head->GetBool(SnakeHead::SHOULD_OPEN_MOUTH_NAME));

    // Switching the food off empties the zone without a contact, so the mouth closes because
    // nothing is ahead and not because something was eaten.
    food.SetActive(false);
    game.Frames(3);
    EXPECT_FALSE(head->GetBool(SnakeHead::SHOULD_OPEN_MOUTH_NAME));
}

// Returns how many level events the run has written so far and appends their levels to `levels`,
// oldest first. The vector is not cleared, so callers pass an empty one.
int SnakeLevelEvents(MenuSnake& game, std::vector<int>* levels) {
    int n = 0;
    for (const std::string& line : game.app->Events()->Lines()) {
        auto j = nlohmann::json::parse(line);
        if (j["event"] == "snake_level") {
            ++n;
            levels->push_back(j["level"]);
        }
    }
    return n;
}

TEST(PlayerSpawn, StartsAtTheDefaultLevelPlusTheBoughtLength) {
    {
        // The inner scope destroys this game before the next one boots; both would otherwise share
        // the one GameBootstrapper::Instance().
        MenuSnake game;
        ASSERT_TRUE(game.AtMenu());
        std::vector<int> levels;
        EXPECT_EQ(SnakeLevelEvents(game, &levels), 1) << "no bought length: no second event";
        EXPECT_EQ(game.Controller()->Level().CurrentSnakeLevel(),
                  game.Controller()->Config().DefaultLevel());
    }
    {
        // The bought length must be stored before the snake is spawned, since the start level is
        // worked out at that point. Setting it after the constructor would be too late.
        MenuSnake game("Levels/Test/HoleAhead", [] { TinyPlayerData::SetLengthLevel(3); });
        ASSERT_TRUE(game.AtMenu());
        const int expected = game.Controller()->Config().DefaultLevel() + 3;
        EXPECT_EQ(game.Controller()->Level().CurrentSnakeLevel(), expected);
        std::vector<int> levels;
        SnakeLevelEvents(game, &levels);
        ASSERT_FALSE(levels.empty());
        // The last event is compared, because the bought length is reported by an event of its own
        // after the one for the default level.
        EXPECT_EQ(levels.back(), expected);
    }
}

}  // namespace

namespace {

TEST(ObstacleReport, PushesTheSnakeAndSwitchesTheApplierWithThePushKind) {
    MenuSnake game;
    ASSERT_TRUE(game.AtMenu());
    SnakePlayerController& c = *game.Controller();
    // Push duration in frames at 60 a second, plus three so that the modifier has surely run out
    // when it is checked.
    const int frames = static_cast<int>(c.MoveConfig().PushDuration() * 60.0f) + 3;

    // Raised on the hub directly, so no obstacle is needed in the scene. The first vector points
    // from the obstacle to the head; its clear sideways part makes this a side push, during which
    // the snake goes on moving head first.
    c.Triggers().OnDetectObstacle.Invoke(glm::vec3(-0.7f, 0, 0.7f), glm::vec3(0.5f, 0, 1));
    EXPECT_NE(dynamic_cast<PushSnakeMovement*>(c.Movement().MovementModifier()), nullptr);
    EXPECT_NE(dynamic_cast<ForwardMovementApplier*>(&c.MovementApplier()), nullptr);
    game.Frames(frames);
    EXPECT_EQ(c.Movement().MovementModifier(), nullptr) << "the push removed itself";

    // With no sideways part the report counts as head-on. This push also swaps the applier, so its
    // end has to restore two things: the empty modifier and the forward applier.
    c.Triggers().OnDetectObstacle.Invoke(glm::vec3(0, 0, 1), glm::vec3(0, 0, 1));
    EXPECT_NE(dynamic_cast<BackwardPushSnakeMovement*>(c.Movement().MovementModifier()), nullptr);
    EXPECT_NE(dynamic_cast<SmoothBackwardMovementApplier*>(&c.MovementApplier()), nullptr);
    game.Frames(frames);
    EXPECT_EQ(c.Movement().MovementModifier(), nullptr);
    EXPECT_NE(dynamic_cast<ForwardMovementApplier*>(&c.MovementApplier()), nullptr)
        << "back on the steering, head first";
}

TEST(Suction, HidesTheLevelPlateOnceFewerThanTenNodesRemain) {
    MenuSnake game;
    ASSERT_TRUE(game.AtMenu());
    SnakePlayerController& c = *game.Controller();
    ISnakeLevelPlane* plate = c.Level().LevelPlane();
    ASSERT_NE(plate, nullptr) << "the player template carries a level plate";
    platform::Node* eater = game.Scene().CreateNode("Eater");
    // Setting the modifier is enough to switch the applier to the backward one; the assert makes
    // sure the suction is active before the plate is tested.
    c.Movement().SetMovementModifier(std::make_shared<SuctionSnakeMovement>(*eater));
    ASSERT_NE(dynamic_cast<BackwardMovementApplier*>(&c.MovementApplier()), nullptr);

    // Both sides of the limit are tried: 10 remaining nodes keep the plate and 9 hide it, so the
    // comparison must be a strict "fewer than".
    c.Model().StartSlicing(SnakeControllerBase::NODES_THRESHOLD);
    EXPECT_TRUE(plate->PlaneNode().ActiveSelf()) << "ten nodes still show the plate";
    c.Model().StartSlicing(SnakeControllerBase::NODES_THRESHOLD - 1);
    EXPECT_FALSE(plate->PlaneNode().ActiveSelf());
}

TEST(PathSensor, HandsOutAPathOncePerElement) {
    MenuSnake game;
    ASSERT_TRUE(game.AtMenu());
    SnakePlayerController& c = *game.Controller();
    int handedOut = 0;
    // Counts only real movements; an event that carries null adds nothing.
    auto token = c.Triggers().OnSnakeMovementChanged.Subscribe(
        [&](std::shared_ptr<ISnakeMovement> m) { handedOut += m != nullptr; });

    // A path prop straddling the sensor's box, with two waypoints well ahead.
    const glm::vec3 root = game.Root()->Position();
    platform::Node& prop =
        Volume(game, "PathProp", platform::LayerType::InteractiveItems, root + glm::vec3(0, 0, 1));
    auto* path = prop.AddComponent<PathElement>();
    // The waypoints lie 20 and 40 units ahead, so the snake is still on the path when the modifier
    // is checked two frames later.
    for (float z : {20.0f, 40.0f}) {
        platform::Node* point = game.Scene().CreateNode("Point");
        point->SetPosition(root + glm::vec3(0, 0, z));
        path->_points.push_back(point);
    }
    game.Frames(2);
    EXPECT_EQ(handedOut, 1);
    EXPECT_NE(dynamic_cast<PathSnakeMovement*>(c.Movement().MovementModifier()), nullptr);

    // Back over the same prop: nothing new.
    c.Movement().RemoveMovementModifier();
    // Moved to the snake's present position, since the root may have travelled along the path. The
    // prop is the same element as before, and that is what must keep it from handing out a second
    // path.
    prop.SetPosition(game.Root()->Position() + glm::vec3(0, 0, 1));
    game.Frames(5);
    EXPECT_EQ(handedOut, 1);
    c.Triggers().OnSnakeMovementChanged.Unsubscribe(&token);
}

}  // namespace

namespace {

TEST(GateRule, ChangesTheLevelAndShowsTheEffectOfTheGatesSign) {
    MenuSnake game;
    ASSERT_TRUE(game.AtMenu());
    SnakePlayerController& c = *game.Controller();
    auto& effects = ServicesHub::Container->Resolve<VfxEffectsService>();
    const platform::Node& gateTemplate = game.app->Assets().LoadPrefab("Prefabs/Level/Gate");
    // Builds a fresh gate from the shared template for each pass, because a gate closes once it is
    // used. The type and operand written here replace whatever the prefab holds.
    auto place = [&](TriggerType type, int operand) -> platform::Node& {
        platform::Node* gate = game.Scene().Instantiate(gateTemplate);
        gate->SetPosition(game.Root()->Position() + glm::vec3(0, 0, 0.5f));
        auto* trigger = gate->GetComponent<ScaleTrigger>();
        trigger->_type = type;
        trigger->_level = operand;
        return *gate;
    };
    GrowTo(game, 5);
    // Growing the snake by hand must not spawn either selection effect, so the counts below belong
    // to the gates alone.
    ASSERT_EQ(effects.SpawnedCount("good_selection"), 0u);
    ASSERT_EQ(effects.SpawnedCount("bad_selection"), 0u);
    // Compared as a difference, since hat effects may already have been spawned while the snake
    // grew.
    const std::size_t hatsBefore = effects.SpawnedCount("get_hat");

    // Level 5 minus 2 gives 3, a loss, so the bad effect is expected.
    Touch(game, place(TriggerType::Subtract, 2));
    EXPECT_EQ(c.Level().CurrentSnakeLevel(), 3);
    EXPECT_EQ(effects.SpawnedCount("bad_selection"), 1u);
    EXPECT_EQ(effects.SpawnedCount("good_selection"), 0u);
    EXPECT_EQ(effects.SpawnedCount("get_hat"), hatsBefore + 1);

    // Starts from the 3 left by the first gate: 3 * 3 = 9, a gain. The count of bad effects must
    // stay at one.
    platform::Node& times = place(TriggerType::Multiply, 3);
    Touch(game, times);
    EXPECT_EQ(c.Level().CurrentSnakeLevel(), 9);
    EXPECT_EQ(effects.SpawnedCount("good_selection"), 1u);
    EXPECT_EQ(effects.SpawnedCount("bad_selection"), 1u);
    // The gate's volume is off after the pass: it cannot be taken twice.
    EXPECT_FALSE(times.GetComponent<platform::Collider>()->Enabled());
}

}  // namespace

namespace {

TEST(GateRule, ASnakeOnTheSeamOfAGatePairTakesOnlyOneGate) {
    MenuSnake game;
    ASSERT_TRUE(game.AtMenu());
    SnakePlayerController& c = *game.Controller();
    // Level 4 makes every outcome distinct: adding 3 gives 7 and doubling gives 8, while passing
    // both would give 14 or 11 depending on the order.
    GrowTo(game, 4);
    platform::Node* pair =
        game.Scene().Instantiate(game.app->Assets().LoadPrefab("Prefabs/Level/GatePair"));
    pair->FindDeep("Left")->GetComponent<ScaleTrigger>()->_type = TriggerType::Add;
    pair->FindDeep("Left")->GetComponent<ScaleTrigger>()->_level = 3;
    pair->FindDeep("Right")->GetComponent<ScaleTrigger>()->_type = TriggerType::Multiply;
    pair->FindDeep("Right")->GetComponent<ScaleTrigger>()->_level = 2;
    // The head sits on the seam: its volume overlaps both gates in the same physics pass.
    pair->SetPosition(game.Root()->Position());
    // Real physics frames are stepped here instead of calling Touch(), because the rule concerns
    // two contacts that arrive together.
    game.Frames(2);
    const int level = c.Level().CurrentSnakeLevel();
    // Which gate is handled first is left open, so either single result is accepted. The ten
    // frames that follow give the second gate time to act while the head still overlaps it.
    EXPECT_TRUE(level == 7 || level == 8) << level;
    game.Frames(10);
    EXPECT_EQ(c.Level().CurrentSnakeLevel(), level) << "the other gate of the choice is closed";
}

}  // namespace
