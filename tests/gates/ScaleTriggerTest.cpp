/*
 * Checks how a trigger's operation and operand become a change of a snake's level. Gates placed
 * from the shipped prefab are run first, then bare ScaleTriggers, where Init binds a level and
 * works out the change and Execute applies it. The TestSnake handed in records what its level
 * reports, so a test can compare the final level, the reported changes and the deaths. The delayed
 * tests also have to run frames of GateTestWorld, because the steps after the first come from its
 * routine runner.
 */
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include "GateTestWorld.h"
#include "platform/core/Errors.h"
#include "platform/core/Tween.h"

using namespace game;
using gate_tests::GateTestWorld;
using gate_tests::TestSnake;

namespace {

// --- the arithmetic of a pass, through a gate placed from the shipped prefab ---

struct PassCase {
    const char* what;
    int start;
    // Text rather than the enum, because PlaceGate writes it into the prefab's JSON override;
    // EnemyCase sets the field directly and so holds a TriggerType.
    const char* type;
    int operand;
    // Zero means that the snake must die exactly once; a value equal to start means that no change
    // may be reported.
    int expected;
};

// gtest prints parameters through this operator, so a failing row shows its text instead of the
// raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const PassCase& c) {
    return os << c.what;
}

class GatePassTest : public ::testing::TestWithParam<PassCase> {};

TEST_P(GatePassTest, LevelAfterThePassAndDeathAtZero) {
    const PassCase& c = GetParam();
    GateTestWorld world;
    TriggersSequence* gate = world.PlaceGate(c.type, c.operand);
    TestSnake snake(c.start);
    gate->Execute(snake.level);
    EXPECT_EQ(snake.level.CurrentSnakeLevel(), c.expected) << c.what;
    EXPECT_EQ(snake.deaths, c.expected == 0 ? 1 : 0) << c.what;
    // One change, reported once; a pass that changes nothing reports nothing.
    const std::vector<int> reported =
        c.expected == c.start ? std::vector<int>{} : std::vector<int>{c.expected};
    EXPECT_EQ(snake.changes, reported) << c.what;
}

// A lowering gate stops at 1 only for a snake above level 1: 5 - 7 would be -2 and ends at 1,
// while 1 - 7 ends at 0. Level 1 dies even from - 0 and ÷ 1, which leave the number itself alone.
// Multiply is not held at 1, so 4 × 0 kills.
INSTANTIATE_TEST_SUITE_P(
    Table, GatePassTest,
    ::testing::Values(
        PassCase{"3 +2", 3, "Add", 2, 5}, PassCase{"1 +3", 1, "Add", 3, 4},
        PassCase{"3 ×3", 3, "Multiply", 3, 9}, PassCase{"1 ×2", 1, "Multiply", 2, 2},
        PassCase{"positive gates are not clamped: 4 ×0", 4, "Multiply", 0, 0},
        PassCase{"4 -1", 4, "Subtract", 1, 3}, PassCase{"5 -7 stops at 1", 5, "Subtract", 7, 1},
        PassCase{"2 -2 stops at 1", 2, "Subtract", 2, 1},
        PassCase{"1 -1 dies", 1, "Subtract", 1, 0}, PassCase{"1 -7 dies", 1, "Subtract", 7, 0},
        PassCase{"any negative gate kills level 1, even -0", 1, "Subtract", 0, 0},
        PassCase{"7 ÷2", 7, "Divide", 2, 3}, PassCase{"3 ÷2 truncates", 3, "Divide", 2, 1},
        PassCase{"10 ÷3", 10, "Divide", 3, 3}, PassCase{"2 ÷5 stops at 1", 2, "Divide", 5, 1},
        PassCase{"5 ÷1 changes nothing", 5, "Divide", 1, 5},
        PassCase{"1 ÷2 dies", 1, "Divide", 2, 0}, PassCase{"1 ÷1 dies", 1, "Divide", 1, 0},
        // Operands near the int limits: the level holds at the limit instead of wrapping.
        PassCase{"3 ×INT_MAX holds at the limit", 3, "Multiply", INT_MAX, INT_MAX},
        PassCase{"5 +INT_MAX holds at the limit", 5, "Add", INT_MAX, INT_MAX},
        PassCase{"3 ×INT_MIN dies without wrapping", 3, "Multiply", INT_MIN, 0},
        PassCase{"4 -INT_MAX stops at 1", 4, "Subtract", INT_MAX, 1}));

TEST(GatePass, LevelChangesAtOnceAndTheBodyFollowsGradually) {
    GateTestWorld world;
    TestSnake snake(3);
    const std::size_t before = snake.model.Nodes().size();
    world.PlaceGate("Add", 2)->Execute(snake.level);
    EXPECT_EQ(snake.level.CurrentSnakeLevel(), 5);
    EXPECT_EQ(snake.model.Nodes().size(), before);
    // Two levels at 10 nodes each are pending, while the node count above is still the old one.
    EXPECT_EQ(snake.model.NodesToChange, 20);
    EXPECT_EQ(snake.model.DelayedNodesCount(), 0u);  // not waiting for a bulge

    TestSnake shrinking(7);
    world.PlaceGate("Divide", 2, "Gate2")->Execute(shrinking.level);
    // 7 ÷ 2 truncates to 3, a change of -4 levels, hence 40 nodes to take away.
    EXPECT_EQ(shrinking.model.NodesToChange, -40);
}

// --- a trigger without the gate clamp: the one every enemy snake carries ---

struct EnemyCase {
    const char* what;
    int start;
    TriggerType type;
    int operand;
    int expected;
};

std::ostream& operator<<(std::ostream& os, const EnemyCase& c) {
    return os << c.what;
}

class UnclampedTriggerTest : public ::testing::TestWithParam<EnemyCase> {};

// _isGateTrigger is left at its default here, while the delayed tests set it to true. Without the
// clamp a lowering may reach 0 from any level, and a change of 0 is harmless at level 1.
TEST_P(UnclampedTriggerTest, NegativeChangesAreNotHeldAtOne) {
    const EnemyCase& c = GetParam();
    platform::Node holder("Enemy");
    auto* trigger = holder.AddComponent<ScaleTrigger>();
    trigger->_type = c.type;
    trigger->_level = c.operand;
    TestSnake snake(c.start);
    trigger->Init(snake.level);
    trigger->Execute(false, false);
    EXPECT_EQ(snake.level.CurrentSnakeLevel(), c.expected) << c.what;
    EXPECT_EQ(snake.deaths, c.expected == 0 ? 1 : 0) << c.what;
}

// Compare with the gate table: 5 ÷ 10 gives 0 and kills here, where the gate row 2 ÷ 5 stops at 1;
// 1 ÷ 1 is a change of 0 and the snake lives, where the gate kills it. 1 - 3 ends at 0, not at -2.
INSTANTIATE_TEST_SUITE_P(
    Table, UnclampedTriggerTest,
    ::testing::Values(EnemyCase{"1 -3", 1, TriggerType::Subtract, 3, 0},
                      EnemyCase{"5 ÷10", 5, TriggerType::Divide, 10, 0},
                      EnemyCase{"4 -1 at a level above 1", 4, TriggerType::Subtract, 1, 3},
                      EnemyCase{"1 ÷1 leaves level 1 alive", 1, TriggerType::Divide, 1, 1},
                      EnemyCase{"3 +4", 3, TriggerType::Add, 4, 7}));

// The enemy's own level keeps its trigger's operand; eating it adds that level, at least 1,
// and the growth waits for the swallow bulge.
TEST(EnemyTrigger, CarriesItsSnakesLevelAndAddsItToTheEater) {
    // The trigger sits on the node that is given to enemyLevel, and the test never writes _level
    // itself: the 4 read below comes from Initialize, and the 6 from raising that level by 2.
    platform::Node enemyRoot("Enemy");
    auto* trigger = enemyRoot.AddComponent<ScaleTrigger>();
    trigger->_type = TriggerType::Add;
    SnakeConfig config = snake_tests::MakeConfig();
    SnakeModel enemyModel(enemyRoot, config);
    SnakeLevel enemyLevel(config, enemyModel, nullptr, enemyRoot);
    enemyModel.Initialize();
    enemyLevel.Initialize(4);
    EXPECT_EQ(trigger->LevelToAdd(), 4);
    enemyLevel.ChangeSnakeLevel(true, 2, false);
    EXPECT_EQ(trigger->LevelToAdd(), 6);

    TestSnake player(3);
    trigger->Init(player.level);
    // Follows Init, so the minimum applies to the change already worked out. That is 6 here, above
    // the minimum, and the player goes from 3 to 9.
    trigger->SetMinValue(1);
    trigger->Execute(false, true);
    EXPECT_EQ(player.level.CurrentSnakeLevel(), 9);
    // The six levels wait as a single delayed entry, and NodesToChange stays 0 until that entry is
    // released.
    EXPECT_EQ(player.model.DelayedNodesCount(), 1u);
    EXPECT_EQ(player.model.NodesToChange, 0);
}

struct MinCase {
    int level;
    int min;
    int expected;
};

std::ostream& operator<<(std::ostream& os, const MinCase& c) {
    return os << c.level << " min " << c.min;
}

class SetMinValueTest : public ::testing::TestWithParam<MinCase> {};

// With no Init, LevelToAdd gives back the plain _level, so the trigger needs neither a node nor a
// snake. A minimum of 1 lifts -2 to 1 but leaves 3 alone.
TEST_P(SetMinValueTest, RaisesOnlyALowerValue) {
    ScaleTrigger trigger;
    trigger._level = GetParam().level;
    trigger.SetMinValue(GetParam().min);
    EXPECT_EQ(trigger.LevelToAdd(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, SetMinValueTest,
                         ::testing::Values(MinCase{0, 1, 1}, MinCase{-2, 1, 1}, MinCase{3, 1, 3},
                                           MinCase{1, 1, 1}));

// 3 × 3 is 9, so the snake at level 3 has 6 to gain; the operand 3 is no longer what LevelToAdd
// returns.
TEST(ScaleTrigger, InitHoldsTheChangeNotTheOperand) {
    platform::Node holder("Gate");
    auto* trigger = holder.AddComponent<ScaleTrigger>();
    trigger->_type = TriggerType::Multiply;
    trigger->_level = 3;
    TestSnake snake(3);
    trigger->Init(snake.level);
    EXPECT_EQ(trigger->LevelToAdd(), 6);
}

TEST(ScaleTrigger, ExecutesOnceAndIsNotReboundAfterwards) {
    platform::Node holder("Gate");
    auto* trigger = holder.AddComponent<ScaleTrigger>();
    trigger->_type = TriggerType::Multiply;
    trigger->_level = 3;
    TestSnake snake(1);
    trigger->Init(snake.level);
    trigger->Execute(false, false);
    EXPECT_TRUE(trigger->IsUsed());
    TestSnake other(4);
    // Ignored, since the trigger is used. Had it bound the second snake, 4 × 3 would make the
    // change 8; LevelToAdd must still be the 2 that took the first snake from 1 to 3.
    trigger->Init(other.level);
    trigger->Execute(false, false);
    trigger->Execute(true, false);
    EXPECT_EQ(snake.level.CurrentSnakeLevel(), 3);
    EXPECT_EQ(other.changes, std::vector<int>{});
    EXPECT_EQ(trigger->LevelToAdd(), 2);
}

TEST(ScaleTrigger, ExecuteBeforeInitIsAnError) {
    ScaleTrigger trigger;
    trigger._type = TriggerType::Add;
    EXPECT_THROW(trigger.Execute(false, false), platform::InvalidOperationError);
    // The failed call must not use the trigger up, so that it can still be bound and executed
    // later.
    EXPECT_FALSE(trigger.IsUsed());
}

// --- the delayed variant: one level per step on the game's routine runner ---

class DelayedExecuteTest : public ::testing::Test {
protected:
    ScaleTrigger* Trigger(TriggerType type, int operand) {
        // Authored before it wakes, as a prefab would have it.
        platform::Node* node = world.scene.CreateNode("Trigger");
        node->SetActive(false);
        auto* trigger = node->AddComponent<ScaleTrigger>();
        trigger->_type = type;
        trigger->_level = operand;
        // Turns the gate clamp on, unlike in UnclampedTriggerTest.
        trigger->_isGateTrigger = true;
        node->SetActive(true);
        return trigger;
    }
    // Runs frames until nothing changes for a second; returns the frame of each change.
    std::vector<int> FramesOfChanges(TestSnake& snake) {
        std::vector<int> frames;
        // Changes made by Execute itself are already in the list and are skipped, so only steps
        // that arrive during frames are returned.
        std::size_t seen = snake.changes.size();
        // A fixed 60 frames, one second at the world's step of 1/60 s. With steps about three
        // frames apart that covers some 20 of them; a longer change would be cut off. Two steps in
        // one frame would give the same number twice.
        for (int frame = 1; frame <= 60; ++frame) {
            world.Frame();
            for (; seen < snake.changes.size(); ++seen)
                frames.push_back(frame);
        }
        return frames;
    }

    GateTestWorld world;
};

// Execute takes the snake from 2 to 3 before any frame has run, and the routine adds 4 and 5. That
// is why three changes are reported but only two frames come back.
TEST_F(DelayedExecuteTest, StepsOneLevelAtATimeWithTheFirstAtOnce) {
    ScaleTrigger* trigger = Trigger(TriggerType::Add, 3);
    TestSnake snake(2);
    trigger->Init(snake.level);
    trigger->Execute(true, false);
    EXPECT_EQ(snake.changes, std::vector<int>{3});
    EXPECT_EQ(world.runner->Routines().RunningCount(), 1u);
    const std::vector<int> frames = FramesOfChanges(snake);
    EXPECT_EQ(snake.changes, (std::vector<int>{3, 4, 5}));
    ASSERT_EQ(frames.size(), 2u);
    // 0.05 s apart at 60 frames a second: about three frames, never two steps in one frame.
    EXPECT_GE(frames[0], 2);
    EXPECT_LE(frames[0], 4);
    EXPECT_GE(frames[1] - frames[0], 2);
    EXPECT_LE(frames[1] - frames[0], 4);
    // The routine must end by itself after the last step, leaving nothing on the runner.
    EXPECT_EQ(world.runner->Routines().RunningCount(), 0u);
    // Each step is a gradual change of one level's nodes.
    EXPECT_EQ(snake.model.NodesToChange, 30);
}

TEST_F(DelayedExecuteTest, NegativeStepsGoDownAndAClampedDeathIsOneStep) {
    ScaleTrigger* minus = Trigger(TriggerType::Subtract, 2);
    TestSnake snake(5);
    minus->Init(snake.level);
    minus->Execute(true, false);
    FramesOfChanges(snake);
    EXPECT_EQ(snake.changes, (std::vector<int>{4, 3}));

    // 1 ÷ 2 gives 0, a change of -1, so the whole death fits in the first step and is reported
    // once.
    ScaleTrigger* divide = Trigger(TriggerType::Divide, 2);
    TestSnake last(1);
    divide->Init(last.level);
    divide->Execute(true, false);
    FramesOfChanges(last);
    EXPECT_EQ(last.changes, std::vector<int>{0});
    EXPECT_EQ(last.deaths, 1);
}

// 5 ÷ 1 leaves the level at 5. The trigger still counts as used, but no routine is left running
// and no event is raised.
TEST_F(DelayedExecuteTest, AChangeOfZeroDoesNothing) {
    ScaleTrigger* trigger = Trigger(TriggerType::Divide, 1);
    TestSnake snake(5);
    trigger->Init(snake.level);
    trigger->Execute(true, false);
    EXPECT_TRUE(FramesOfChanges(snake).empty());
    EXPECT_TRUE(trigger->IsUsed());
    EXPECT_EQ(world.runner->Routines().RunningCount(), 0u);
}

TEST_F(DelayedExecuteTest, StepsGoOnWhenTheTriggerIsGone) {
    ScaleTrigger* trigger = Trigger(TriggerType::Add, 4);
    TestSnake snake(1);
    trigger->Init(snake.level);
    trigger->Execute(true, true);
    // Only the first step has happened by now. The other three must not depend on the trigger, so
    // the routine has to live on the runner; the trigger pointer is not touched below.
    world.scene.Destroy(&trigger->GetNode());
    FramesOfChanges(snake);
    EXPECT_EQ(snake.changes, (std::vector<int>{2, 3, 4, 5}));
    // Four steps make four entries, unlike the undelayed change in the enemy test, which queues
    // one entry for all its levels.
    EXPECT_EQ(snake.model.DelayedNodesCount(), 4u);  // each step queued for a bulge
}

TEST_F(DelayedExecuteTest, StopsWithTheRunnersStopAll) {
    ScaleTrigger* trigger = Trigger(TriggerType::Add, 5);
    TestSnake snake(1);
    trigger->Init(snake.level);
    trigger->Execute(true, false);
    // Level 2 was reached inside Execute, so it stays; the four steps that would lead to 6 are
    // dropped.
    world.runner->StopAllCoroutines();
    FramesOfChanges(snake);
    EXPECT_EQ(snake.changes, std::vector<int>{2});
}

// --- tweens on the component ---

TEST(ScaleTrigger, DisablingItKillsTheTweensAimedAtItOnly) {
    GateTestWorld world;
    platform::Node* node = world.scene.CreateNode("Trigger");
    node->SetActive(false);
    auto* trigger = node->AddComponent<ScaleTrigger>();
    trigger->_type = TriggerType::Add;
    node->SetActive(true);
    float mine = 0.0f;
    float other = 0.0f;
    // Both tweens are alike except for their target: one aims at the component, the other at its
    // node. Disabling the component may end only the first.
    world.scene.Tweens()
        .To<float>([&] { return mine; }, [&](float v) { mine = v; }, 1.0f, 1.0f)
        .SetTarget(trigger);
    world.scene.Tweens()
        .To<float>([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f)
        .SetTarget(node);
    world.Frame(3);
    trigger->SetEnabled(false);
    EXPECT_FALSE(world.scene.Tweens().IsTweening(trigger));
    EXPECT_TRUE(world.scene.Tweens().IsTweening(node));
    const float stopped = mine;
    world.Frame(3);
    // Exact comparison is right here: once the tween is killed its setter is not called again, so
    // the value cannot move at all.
    EXPECT_EQ(mine, stopped);
    EXPECT_GT(other, 0.0f);
}

}  // namespace
