/*
 * Drives a real snake body model and reads its nodes back to check layout, following, growth,
 * cutting, thickness, bulges and movement types. The base fixture builds a config from JSON
 * overrides, puts a model on a plain root node and records the node count events; a second step
 * lays the body and empties that record. Most tests then change a node, a pending count or an
 * effect and call Simulate with a chosen time step, so the expected numbers follow from spacing,
 * speed and time. Parameterised suites derive from the same fixture. Movement factories are static
 * state, so the test that registers one also clears it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "SnakeTestSupport.h"
#include "platform/core/Errors.h"
#include "platform/core/MathHelper.h"
#include "platform/core/Node.h"
#include "snake/body/NodesScaleEffect.h"
#include "snake/body/SnakeModel.h"
#include "snake/body/SwallowScaleEffect.h"
#include "testing/AllocationCounter.h"

using namespace game;
using snake_tests::MakeConfig;

namespace {

// Members are destroyed in reverse order, so the model goes before the config and root it was
// built on. Derived suites inherit this order.
class SnakeModelTest : public ::testing::Test {
protected:
    // Default: spacing 0.5, 10 base nodes, cap 100, unit grow and reduction speed.
    void Build(const nlohmann::json& overrides = nlohmann::json::object()) {
        config = std::make_unique<SnakeConfig>(MakeConfig(overrides));
        model = std::make_unique<SnakeModel>(root, *config);
        // Subscribing before Initialize lets a test see the event of the first layout too;
        // BuildAndInitialize clears it, so later expectations list only what the test itself
        // caused.
        model->OnNodesCountChanged.Subscribe([this](int n) { events.push_back(n); });
    }
    void BuildAndInitialize(const nlohmann::json& overrides = nlohmann::json::object()) {
        Build(overrides);
        model->Initialize();
        events.clear();
    }
    int Count() const { return static_cast<int>(model->Nodes().size()); }
    SnakeNode& NodeAt(std::size_t i) { return *model->Nodes().at(i); }

    platform::Node root{"Snake"};
    std::unique_ptr<SnakeConfig> config;
    std::unique_ptr<SnakeModel> model;
    std::vector<int> events;
};

TEST_F(SnakeModelTest, InitializeLaysTheBaseBodyStraightBackAlongWorldZ) {
    // A turned root still gets its body along -z; only the directions follow the root.
    root.SetLocalPosition({2.0f, 0.0f, 3.0f});
    // A yaw of 90 degrees turns the root's forward to +x, which is why the directions below are
    // (1, 0, 0) while the positions still step along -z.
    root.SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    // The curve falls from 1 to 0 and is read at i / count, so node 9 of 10 gets 1 - 0.9 = 0.1 and
    // the tail does not reach 0.
    Build({{"_bodyNodeScaleCurve", snake_tests::LinearCurve(0, 1, 1, 0)}});
    model->SetNodeScaleMultiplier(0.5f);  // not applied by Initialize
    model->Initialize();

    ASSERT_EQ(Count(), 10);
    EXPECT_EQ(events, std::vector<int>{10});
    // Initialize reports count times spacing, 10 * 0.5 = 5. The first Simulate measures the links
    // instead, and ten nodes have nine of them: 9 * 0.5 = 4.5.
    EXPECT_FLOAT_EQ(model->Length(), 5.0f);
    for (std::size_t i = 0; i < 10; ++i) {
        const SnakeNode& n = NodeAt(i);
        EXPECT_FLOAT_EQ(n.Position.x, 2.0f);
        EXPECT_FLOAT_EQ(n.Position.z, 3.0f - 0.5f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(n.NodeLength, 0.5f * static_cast<float>(i));
        EXPECT_NEAR(n.NodeScale, 1.0f - static_cast<float>(i) / 10.0f, 1e-5f);
        EXPECT_NEAR(n.Direction.x, 1.0f, 1e-5f);
        EXPECT_NEAR(n.Direction.z, 0.0f, 1e-5f);
    }
    ASSERT_EQ(model->NodePositionEffects().size(), 1u);

    model->Simulate(0.0f);
    EXPECT_FLOAT_EQ(model->Length(), 4.5f);
}

// Growth reuses nodes: a body that grows to its cap, is cut and grows again allocates nothing,
// and a reused node comes back as fresh as a new one (no scale, length or direction left over).
TEST_F(SnakeModelTest, GrowingAgainAfterACutReusesNodesAsNew) {
    BuildAndInitialize();
    // Reserved up front so that recording the events inside the counted scope does not allocate
    // and spoil the zero.
    events.reserve(16);
    // A stale value on a node that the cut at 3 will remove. It must be gone when nodes are handed
    // out again.
    NodeAt(5).NodeLength = 42.0f;
    {
        // The scope covers the first growth from 10 to 100 as well as the regrowth, so nodes and
        // list storage up to the cap have to exist before it starts.
        AllocationCounter allocations;
        model->AddNodesFromEnd(90);
        ASSERT_EQ(Count(), 100);
        model->StartSlicing(3);
        ASSERT_EQ(Count(), 3);
        model->AddNodesFromEnd(97);
        EXPECT_EQ(Count(), 100);
        EXPECT_EQ(allocations.Count(), 0);
    }
    EXPECT_EQ(NodeAt(5).NodeLength, 0.0f);
    EXPECT_EQ(NodeAt(5).PreviousPositionZ, 0.0f);
    EXPECT_EQ(NodeAt(5).DistanceScale, 1.0f);
    // A newly added node points backwards, against the root's forward, unlike the nodes laid by
    // Initialize, which point along it.
    EXPECT_EQ(NodeAt(5).Direction, -root.Forward());
    // A node someone else still holds is never handed out again.
    std::shared_ptr<SnakeNode> held = model->Nodes().back();
    // The local pointer still shares the removed tail node, so the node added next must be a
    // different object. Reusing it would change a node under its holder.
    model->RemoveNodes(false, 1);
    model->AddNodesFromEnd(1);
    EXPECT_NE(model->Nodes().back(), held);
}

TEST_F(SnakeModelTest, BodyFollowsTheHeadAfterASidewaysMove) {
    BuildAndInitialize();
    const glm::vec3 oldSecond = NodeAt(1).Position;
    // The argument is the head's new position, not an offset. Only the head moves here and takes
    // the direction of the move.
    model->ApplyMovement({1.0f, 0.0f, 0.0f});
    EXPECT_EQ(NodeAt(1).Position, oldSecond);  // the body waits for Simulate
    EXPECT_NEAR(glm::length(NodeAt(0).Direction - glm::vec3(1, 0, 0)), 0.0f, 1e-6f);

    model->Simulate(1.0f / 60.0f);
    const glm::vec3 head = NodeAt(0).Position;
    // Node 1 is pulled along the line from the new head to its own old place. With the head at (1,
    // 0, 0) and the old place at (0, 0, -0.5), that line is about (-0.894, 0, -0.447), so the node
    // lands near (0.553, 0, -0.224) and looks back at the head.
    const glm::vec3 towardsOld = glm::normalize(oldSecond - head);
    EXPECT_NEAR(glm::distance(NodeAt(1).Position, head), 0.5f, 1e-6f);
    EXPECT_NEAR(glm::distance(NodeAt(1).Position, head + towardsOld * 0.5f), 0.0f, 1e-6f);
    EXPECT_NEAR(glm::distance(NodeAt(1).Direction, -towardsOld), 0.0f, 1e-6f);
    for (std::size_t i = 1; i < 10; ++i) {
        EXPECT_NEAR(glm::distance(NodeAt(i).Position, NodeAt(i - 1).Position), 0.5f, 1e-5f);
    }
}

TEST_F(SnakeModelTest, NodeOnItsPredecessorGetsNoDirectionAndStaysThere) {
    BuildAndInitialize();
    // Two nodes in one place leave no direction to normalise. The expected result is a zero vector
    // and an unmoved node, not NaN values that would spread down the body.
    NodeAt(1).Position = NodeAt(0).Position;
    model->Simulate(0.0f);
    EXPECT_EQ(NodeAt(1).Position, NodeAt(0).Position);
    EXPECT_EQ(NodeAt(1).Direction, glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(NodeAt(1).NodeLength, 0.5f);  // the link still counts at full spacing
}

TEST_F(SnakeModelTest, LinksShortenedByDistanceScaleGrowBackAtAConstantRate) {
    BuildAndInitialize({{"_nodesDistanceNormalizationDuration", 2}});
    // The scale multiplies the link in front of the node. Recovery runs at 1 / duration per
    // second, so 0.5 s of 2 s adds 0.25: the link becomes 0.75 * 0.5 = 0.375, and the body is
    // 0.125 short of 4.5.
    NodeAt(3).DistanceScale = 0.5f;
    model->Simulate(0.5f);  // +0.25
    EXPECT_FLOAT_EQ(NodeAt(3).DistanceScale, 0.75f);
    EXPECT_NEAR(glm::distance(NodeAt(3).Position, NodeAt(2).Position), 0.375f, 1e-6f);
    EXPECT_FLOAT_EQ(model->Length(), 4.5f - 0.125f);
    // Ten seconds would add 5, so this shows that the scale stops at 1.
    model->Simulate(10.0f);
    EXPECT_FLOAT_EQ(NodeAt(3).DistanceScale, 1.0f);
}

// One immediate growth near the cap: how far below it the body starts, how many nodes are asked
// for, how many arrive and which count events follow.
struct CapCase {
    int nodesBelowCap;
    int add;
    int expectedAdded;
    std::vector<int> expectedEvents;
};

class SnakeModelCapTest : public SnakeModelTest, public ::testing::WithParamInterface<CapCase> {};

TEST_P(SnakeModelCapTest, ImmediateGrowthStopsAtTheNodeCap) {
    // The cap is the maximum length divided by the spacing: 10 / 0.5 = 20 nodes.
    BuildAndInitialize({{"_maxLength", 10}});  // cap 20
    const CapCase& c = GetParam();
    // Brings the body to the starting count. For one below the cap that is 20 - 1 - 10 = 9 more
    // nodes, giving 19. The event of this growth is cleared so that only the tested call is
    // recorded.
    model->AddNodesFromEnd(20 - c.nodesBelowCap - Count());
    events.clear();
    const int before = Count();
    model->AddNodes(false, c.add, false);
    EXPECT_EQ(Count() - before, c.expectedAdded);
    EXPECT_EQ(events, c.expectedEvents);
}

// A request that is partly cut off still raises one event with the final count, while a request at
// the full cap raises none. Eight below the cap, 12 + 5 = 17 fits whole.
INSTANTIATE_TEST_SUITE_P(Cases, SnakeModelCapTest,
                         ::testing::Values(CapCase{1, 5, 1, {20}}, CapCase{0, 5, 0, {}},
                                           CapCase{8, 5, 5, {20 - 3}}));

TEST_F(SnakeModelTest, AppendedNodesLineUpBehindTheTailAndResetThickness) {
    BuildAndInitialize({{"_bodyNodeScaleCurve", snake_tests::LinearCurve(0, 2, 1, 0)}});
    // The value is an offset added to the first-level scale of 1, so the profile is multiplied by
    // 0.5.
    model->SetNodeScaleMultiplier(-0.5f);  // factor 0.5
    // A leftover bulge scale on an old node. Appending sets it back to 1 and applies the new
    // profile at once, without a Simulate: node 6 of 12 gets (2 - 1) * 0.5 = 0.5.
    NodeAt(4).EffectNodeScale = 3.0f;
    model->AddNodesFromEnd(2);
    ASSERT_EQ(Count(), 12);
    EXPECT_FLOAT_EQ(NodeAt(10).Position.z, -5.0f);
    EXPECT_FLOAT_EQ(NodeAt(11).Position.z, -5.5f);
    EXPECT_EQ(NodeAt(11).Direction, glm::vec3(0, 0, -1));
    for (std::size_t i = 0; i < 12; ++i) {
        EXPECT_FLOAT_EQ(NodeAt(i).EffectNodeScale, 1.0f);
        EXPECT_NEAR(NodeAt(i).NodeScale, (2.0f - 2.0f * static_cast<float>(i) / 12.0f) * 0.5f,
                    1e-5f);
    }
}

// One run of equal frames. Negative counts mean removal; expectedChange is what has reached the
// body and expectedPending what is still waiting.
struct GradualCase {
    int pending;
    bool force;
    float deltaTime;
    int frames;
    int expectedChange;
    int expectedPending;
};

class SnakeModelGradualTest : public SnakeModelTest,
                              public ::testing::WithParamInterface<GradualCase> {};

// Grow and reduction speeds are NodesDistance per second: one node a second.
TEST_P(SnakeModelGradualTest, PendingChangeIsAppliedAtTheGrowSpeed) {
    // Equal minimum and maximum make the speed independent of the pending count. At 0.5 units a
    // second and a spacing of 0.5, that is one node a second.
    const nlohmann::json speed = {
        {"minSpeed", 0.5}, {"minNodesCount", 1}, {"maxSpeed", 0.5}, {"maxNodesCount", 1}};
    BuildAndInitialize({{"_growSpeed", speed}, {"_reductionSpeed", speed}});
    const GradualCase& c = GetParam();
    // Forcing makes the next Simulate apply the whole pending count in one frame, even one of 1/60
    // s.
    if (c.force)
        model->ForceAddNodes();
    model->NodesToChange = c.pending;
    for (int f = 0; f < c.frames; ++f)
        model->Simulate(c.deltaTime);
    EXPECT_EQ(Count() - 10, c.expectedChange);
    EXPECT_EQ(model->NodesToChange, c.expectedPending);
    // NodesCount includes the pending change, so it tells the size the body is heading for: 13
    // throughout growth by 3, 7 throughout removal of 3.
    EXPECT_EQ(model->NodesCount(), 10 + c.expectedChange + c.expectedPending);
}

// Three frames of 0.25 s gather only 0.75 of a node, so nothing changes; the fourth completes one.
// In the 20 frame case there is time for five removals, but it stops when the three pending ones
// are done.
INSTANTIATE_TEST_SUITE_P(Cases, SnakeModelGradualTest,
                         ::testing::Values(GradualCase{3, false, 0.25f, 3, 0, 3},
                                           GradualCase{3, false, 0.25f, 4, 1, 2},
                                           GradualCase{3, false, 0.25f, 12, 3, 0},
                                           GradualCase{3, true, 1.0f / 60.0f, 1, 3, 0},
                                           GradualCase{-3, false, 0.25f, 4, -1, -2},
                                           GradualCase{-3, false, 0.25f, 20, -3, 0},
                                           GradualCase{-3, true, 1.0f / 60.0f, 1, -3, 0}));

TEST_F(SnakeModelTest, GrowSpeedRisesWithThePendingCount) {
    // 1 node pending: 0.5 units/s; 11 or more: 5.5 units/s (11 nodes a second).
    BuildAndInitialize(
        {{"_growSpeed",
          {{"minSpeed", 0.5}, {"minNodesCount", 1}, {"maxSpeed", 5.5}, {"maxNodesCount", 11}}}});
    // Forty pending is beyond the upper count of 11, so the speed is held at 5.5. In one second
    // that gives 5.5 / 0.5 = 11 nodes: 10 + 11 = 21 in the body and 29 left.
    model->NodesToChange = 40;
    model->Simulate(1.0f);
    EXPECT_EQ(Count(), 21);
    EXPECT_EQ(model->NodesToChange, 29);
}

TEST_F(SnakeModelTest, GradualGrowthAtTheCapStillConsumesThePendingCount) {
    // The cap is 5.5 / 0.5 = 11, so one of the four nodes fits. The other three are dropped rather
    // than kept pending, otherwise they would appear after a later cut.
    BuildAndInitialize({{"_maxLength", 5.5}});  // cap 11
    model->ForceAddNodes();
    model->NodesToChange = 4;
    model->Simulate(0.1f);
    EXPECT_EQ(Count(), 11);
    EXPECT_EQ(model->NodesToChange, 0);
}

struct TurnCase {
    int first;   // pending count of the first frame
    int second;  // pending count set for the second frame
    float firstAccumulated;
};

class SnakeModelTurnTest : public SnakeModelTest, public ::testing::WithParamInterface<TurnCase> {};

// 0.3 nodes a frame: the first direction leaves a remainder that the other one does not inherit.
TEST_P(SnakeModelTurnTest, ChangeOfDirectionDropsTheOtherDirectionsRemainder) {
    // A speed of 0.15 over a spacing of 0.5 is 0.3 nodes in a frame of one second. The remainder
    // is signed, negative while nodes are being removed.
    const nlohmann::json speed = {
        {"minSpeed", 0.15}, {"minNodesCount", 1}, {"maxSpeed", 0.15}, {"maxNodesCount", 1}};
    BuildAndInitialize({{"_growSpeed", speed}, {"_reductionSpeed", speed}});
    const TurnCase& c = GetParam();
    model->NodesToChange = c.first;
    model->Simulate(1.0f);
    EXPECT_NEAR(model->NodesAccumulated(), c.firstAccumulated, 1e-6f);
    model->NodesToChange = c.second;
    model->Simulate(1.0f);
    EXPECT_FLOAT_EQ(model->NodesAccumulated(), 0.0f);
    EXPECT_EQ(Count(), 10);
}

INSTANTIATE_TEST_SUITE_P(Cases, SnakeModelTurnTest,
                         ::testing::Values(TurnCase{-2, 2, -0.3f}, TurnCase{2, -2, 0.3f}));

TEST_F(SnakeModelTest, GradualRemoveThenAddOfTheSameCountCancels) {
    BuildAndInitialize();
    // Gradual calls only add to one signed counter: -2 and then +2 leave 0. Two seconds of frames
    // then confirm that neither half is carried out on its own.
    model->RemoveNodes(true, 2);
    model->AddNodes(true, 2, false);
    EXPECT_EQ(model->NodesToChange, 0);
    for (int f = 0; f < 120; ++f)
        model->Simulate(1.0f / 60.0f);
    EXPECT_EQ(Count(), 10);
    EXPECT_TRUE(events.empty());
}

// A cut index, the old nodes expected to remain and whether a count event is raised.
struct SliceCase {
    int index;
    std::vector<std::size_t> survivors;  // indices into the body before the cut
    bool raises;
};

class SnakeModelSliceTest : public SnakeModelTest,
                            public ::testing::WithParamInterface<SliceCase> {};

TEST_P(SnakeModelSliceTest, SlicingKeepsTheNodesBeforeTheCut) {
    BuildAndInitialize();
    // A copy of the list keeps the old nodes alive, so survivors can be compared by identity and
    // not just by count.
    const SnakeNodeList before = model->Nodes();
    const SliceCase& c = GetParam();
    model->StartSlicing(c.index);
    ASSERT_EQ(model->Nodes().size(), c.survivors.size());
    for (std::size_t i = 0; i < c.survivors.size(); ++i) {
        EXPECT_EQ(model->Nodes()[i], before[c.survivors[i]]) << "node " << i;
    }
    EXPECT_EQ(events, c.raises ? std::vector<int>{static_cast<int>(c.survivors.size())}
                               : std::vector<int>{});
}

// Index 0 is the special case: the head and the last node both stay. An index equal to the count,
// or a negative one, changes nothing and raises no event.
INSTANTIATE_TEST_SUITE_P(Cases, SnakeModelSliceTest,
                         ::testing::Values(SliceCase{3, {0, 1, 2}, true},
                                           SliceCase{9, {0, 1, 2, 3, 4, 5, 6, 7, 8}, true},
                                           SliceCase{0, {0, 9}, true},
                                           SliceCase{10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, false},
                                           SliceCase{-1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, false},
                                           SliceCase{-5, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, false}));

TEST_F(SnakeModelTest, RemovalsNeverTakeTheLastNode) {
    BuildAndInitialize();
    model->StartSlicing(1);
    ASSERT_EQ(Count(), 1);
    // With one node left, removal by count, immediate removal and a cut at 0 must all leave it,
    // since the body needs its head.
    model->RemoveNodesFromTheEnd(5);
    model->RemoveNodes(false, 1);
    model->StartSlicing(0);
    EXPECT_EQ(Count(), 1);
    // A range past the end removes what it covers and no more.
    model->AddNodesFromEnd(4);
    // Two integers select the overload that takes a start index. The body has five nodes, so from
    // index 3 only nodes 3 and 4 can go, leaving three.
    model->RemoveNodes(3, 4);
    EXPECT_EQ(Count(), 3);
}

struct FindCase {
    float z;
    int expected;
};

class SnakeModelFindTest : public SnakeModelTest, public ::testing::WithParamInterface<FindCase> {};

TEST_P(SnakeModelFindTest, FindPartIndexGivesTheFirstNodeNotAheadOfTheObject) {
    BuildAndInitialize();  // nodes at z = 0, -0.5, ... -4.5
    platform::Node other("Obstacle");
    // The sideways and height offsets must not matter; only the place along the body's axis is
    // compared.
    other.SetLocalPosition({3.0f, 1.0f, GetParam().z});
    EXPECT_EQ(model->FindPartIndex(&other), GetParam().expected);
}

// Behind the whole body the last index is returned, and ahead of it 0. At -1.2 node 2 (-1.0) is
// still ahead, so node 3 (-1.5) is the answer; at exactly -1.0 node 2 itself counts.
INSTANTIATE_TEST_SUITE_P(Cases, SnakeModelFindTest,
                         ::testing::Values(FindCase{-100.0f, 9}, FindCase{5.0f, 0},
                                           FindCase{-1.2f, 3}, FindCase{-1.0f, 2},
                                           FindCase{0.0f, 0}));

TEST_F(SnakeModelTest, FindPartIndexWithoutObjectOrNodesIsMinusOne) {
    Build();
    platform::Node other("Obstacle");
    EXPECT_EQ(model->FindPartIndex(&other), -1);  // no nodes yet
    model->Initialize();
    EXPECT_EQ(model->FindPartIndex(nullptr), -1);
}

TEST_F(SnakeModelTest, QueuedGrowthWaitsForABulgeAndTravelsWithIt) {
    BuildAndInitialize();
    // The last argument queues the growth instead of starting it. Half a second of frames shows
    // that it does not begin by itself, and the queue counts requests, not nodes: one entry for
    // four nodes.
    model->AddNodes(false, 4, true);
    for (int f = 0; f < 30; ++f)
        model->Simulate(1.0f / 60.0f);
    EXPECT_EQ(Count(), 10);
    EXPECT_EQ(model->DelayedNodesCount(), 1u);

    // Width 0.2 at one body length a second: centred at -0.1, it enters the body after 0.1 s.
    auto bulge = std::make_shared<NodesScaleEffect>(1.0f, 0.5f, 0.2f);
    // Adding a bulge takes the oldest queued entry and binds its nodes to the bulge's key.
    model->AddNodesScaleEffect(bulge);
    EXPECT_EQ(model->DelayedNodesCount(), 0u);
    EXPECT_EQ(model->EffectSyncNodes(bulge->EffectKey()), 4);
    float firstGrowthAt = -1.0f;
    // Stops once the four nodes are in, with 120 frames as a limit so that a failure cannot hang
    // the test. The start value of -1 also fails the check below if no growth happened.
    for (int f = 0; f < 120 && Count() < 14; ++f) {
        model->Simulate(1.0f / 60.0f);
        if (Count() > 10 && firstGrowthAt < 0.0f)
            firstGrowthAt = bulge->Position();
    }
    EXPECT_EQ(Count(), 14);
    EXPECT_GE(firstGrowthAt, 0.0f);
    EXPECT_EQ(model->EffectSyncNodes(bulge->EffectKey()), 0);

    // Nothing queued: a new bulge binds no growth.
    auto second = std::make_shared<NodesScaleEffect>(1.0f, 0.5f, 0.2f);
    model->AddNodesScaleEffect(second);
    EXPECT_EQ(model->EffectSyncNodes(second->EffectKey()), 0);
}

TEST_F(SnakeModelTest, EqualSwallowBulgesShareOneBinding) {
    BuildAndInitialize();
    model->AddNodes(false, 3, true);
    model->AddNodes(false, 5, true);
    auto first = std::make_shared<SwallowScaleEffect>(0.5f, 0.4f, 0.5f);
    // Equal arguments give an equal key. The twin finds the key already bound to the 3 nodes and
    // therefore takes nothing from the queue.
    auto twin = std::make_shared<SwallowScaleEffect>(0.5f, 0.4f, 0.5f);
    model->AddNodesScaleEffect(first);
    model->AddNodesScaleEffect(twin);
    EXPECT_EQ(model->EffectSyncNodes(first->EffectKey()), 3);
    EXPECT_EQ(model->DelayedNodesCount(), 1u);  // the 5 waits for a bulge with another key
    model->AddNodesScaleEffect(std::make_shared<SwallowScaleEffect>(0.5f, 0.4f, 0.6f));
    EXPECT_EQ(model->DelayedNodesCount(), 0u);
}

TEST_F(SnakeModelTest, GrowthBoundToABulgeIsDroppedWithIt) {
    // A bulge far faster than the growth completes with nodes still bound to it.
    BuildAndInitialize();
    model->AddNodes(false, 50, true);
    // At 100 body lengths a second one frame carries the bulge about 1.67 lengths, so it has
    // passed the body long before 50 nodes could grow.
    auto bulge = std::make_shared<NodesScaleEffect>(100.0f, 0.5f, 0.2f);
    model->AddNodesScaleEffect(bulge);
    for (int f = 0; f < 5; ++f)
        model->Simulate(1.0f / 60.0f);
    EXPECT_TRUE(model->NodeScaleEffects().empty());
    EXPECT_EQ(model->EffectSyncNodes(bulge->EffectKey()), 0);
}

// A bulge that answers a fixed scale and counts its clock steps.
class FixedBulge final : public INodesScaleEffect {
public:
    // Completion is fixed here, so the test decides which bulges get removed instead of depending
    // on elapsed time.
    FixedBulge(float scale, bool complete) : _scale(scale), _complete(complete) {}
    bool IsComplete() const override { return _complete; }
    float MaxPosition() const override { return 1.0f; }
    float Speed() const override { return 1.0f; }
    float Position() const override { return -1.0f; }
    float MinPosition() const override { return 0.0f; }
    void UpdateTime(float timeStep) override {
        ++steps;
        lastStep = timeStep;
    }
    float GetEffectScale(float) override { return _scale; }
    void SetActive(bool isActive) override { active = isActive; }
    int steps = 0;
    float lastStep = 0.0f;
    bool active = true;

private:
    float _scale;
    bool _complete;
};

TEST_F(SnakeModelTest, CompletedBulgesGoAndTheOthersAdvanceOnce) {
    BuildAndInitialize();
    model->Simulate(0.1f);
    EXPECT_FLOAT_EQ(NodeAt(5).EffectNodeScale, 1.0f);  // no bulges: untouched
    // With no bulges in the list, Simulate does not write this scale at all, so a value set from
    // outside survives.
    NodeAt(5).EffectNodeScale = 7.0f;
    model->Simulate(0.1f);
    EXPECT_FLOAT_EQ(NodeAt(5).EffectNodeScale, 7.0f);

    // Finished and running bulges alternate so that removal is tested between survivors. The
    // largest scale, 1.9, belongs to a finished one: it still counts in the frame that removes it,
    // and the result is the maximum, not the last value or a product.
    auto doneA = std::make_shared<FixedBulge>(1.1f, true);
    auto running1 = std::make_shared<FixedBulge>(1.5f, false);
    auto doneB = std::make_shared<FixedBulge>(1.9f, true);
    auto running2 = std::make_shared<FixedBulge>(1.2f, false);
    for (auto& e : {doneA, running1, doneB, running2})
        model->AddNodesScaleEffect(e);
    model->Simulate(0.25f);

    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_FLOAT_EQ(NodeAt(i).EffectNodeScale, 1.9f);
    ASSERT_EQ(model->NodeScaleEffects().size(), 2u);
    EXPECT_EQ(model->NodeScaleEffects()[0], running1);
    EXPECT_EQ(model->NodeScaleEffects()[1], running2);
    EXPECT_EQ(doneA->steps + doneB->steps, 0);
    EXPECT_EQ(running1->steps, 1);
    EXPECT_EQ(running2->steps, 1);
    EXPECT_FLOAT_EQ(running2->lastStep, 0.25f);

    // This switch covers bulges and position effects together, while SetActivePositionEffects
    // below reaches only the latter.
    model->SetEffectsActive(false);
    EXPECT_FALSE(running1->active);
    EXPECT_FALSE(model->NodePositionEffects().front()->IsActive());
    model->SetActivePositionEffects(true);
    EXPECT_FALSE(running1->active);
    EXPECT_TRUE(model->NodePositionEffects().front()->IsActive());
}

TEST_F(SnakeModelTest, ThicknessMovesLinearlyTowardsTheProfile) {
    BuildAndInitialize({{"_bodyNormalizationDuration", 2}});
    // The target is 1 + 0.25 = 1.25. A step is the frame time over the duration, 0.2 / 2 = 0.1,
    // the same however far away the target is.
    model->SetNodeScaleMultiplier(0.25f);  // factor 1.25
    model->Simulate(0.2f);                 // step 0.1
    EXPECT_FLOAT_EQ(NodeAt(4).NodeScale, 1.1f);
    model->Simulate(0.2f);
    EXPECT_FLOAT_EQ(NodeAt(4).NodeScale, 1.2f);
    model->Simulate(0.2f);  // 0.05 left is less than a step: lands on the target
    EXPECT_FLOAT_EQ(NodeAt(4).NodeScale, 1.25f);
}

// The targets follow the node count as it is at each step: after a growth and after a cut the
// profile is spread over the body there is then.
TEST_F(SnakeModelTest, ThicknessTargetsFollowTheCurrentNodeCount) {
    BuildAndInitialize({{"_bodyNodeScaleCurve", snake_tests::LinearCurve(0, 2, 1, 0)}});
    model->SetNodeScaleMultiplier(-0.5f);  // factor 0.5
    // Reads the count when called, so the same check serves all three sizes. Node 5 should be 0.5
    // thick in a body of 10, 0.6875 in one of 16 and about 0.286 in one of 7.
    auto expectProfile = [&](const char* when) {
        const auto n = static_cast<float>(Count());
        for (std::size_t i = 0; i < model->Nodes().size(); ++i) {
            EXPECT_NEAR(NodeAt(i).NodeScale, (2.0f - 2.0f * static_cast<float>(i) / n) * 0.5f,
                        1e-5f)
                << when << ", node " << i;
        }
    };
    model->Simulate(100.0f);
    expectProfile("10 nodes");
    model->AddNodesFromEnd(6);
    // Appending already applies the profile, so the values are spoiled first; a match afterwards
    // can only come from Simulate. A step of 100 s is long enough to land on the targets.
    for (std::size_t i = 0; i < model->Nodes().size(); ++i)
        NodeAt(i).NodeScale = 5.0f;
    model->Simulate(100.0f);
    expectProfile("grown to 16");
    model->RemoveNodesFromTheEnd(9);
    model->Simulate(100.0f);
    expectProfile("cut to 7");
}

struct WidthCase {
    float multiplier;
    float expected;
};

class SnakeModelWidthTest : public SnakeModelTest,
                            public ::testing::WithParamInterface<WidthCase> {};

// The getter returns the resulting factor, not the offset passed in: 1 + 0.5 = 1.5, 51 is held at
// 2 and -2 at 0.
TEST_P(SnakeModelWidthTest, WidthFactorStaysWithinZeroAndTheMaximum) {
    Build();  // first-level scale 1, maximum 2
    model->SetNodeScaleMultiplier(GetParam().multiplier);
    EXPECT_FLOAT_EQ(model->NodeScaleMultiplier(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SnakeModelWidthTest,
                         ::testing::Values(WidthCase{0.5f, 1.5f}, WidthCase{50.0f, 2.0f},
                                           WidthCase{-3.0f, 0.0f}));

TEST_F(SnakeModelTest, WiggleMovesEveryNodeButTheHeadWhileActive) {
    for (bool active : {true, false}) {
        SCOPED_TRACE(active);
        BuildAndInitialize({{"_wigglingAmplitude", 0.1}, {"_wigglingFrequency", 1}});
        model->SetActivePositionEffects(active);
        // With a zero time step the offset depends on z alone: node 1 at -0.5 moves to 0.1 *
        // sin(-0.5), about -0.048. The z is recorded whether or not the effect is active.
        model->Simulate(0.0f);
        EXPECT_FLOAT_EQ(NodeAt(0).Position.x, 0.0f);
        for (std::size_t i = 1; i < 10; ++i) {
            const float z = -0.5f * static_cast<float>(i);
            EXPECT_NEAR(NodeAt(i).Position.x, active ? 0.1f * std::sin(z) : 0.0f, 1e-6f);
            EXPECT_FLOAT_EQ(NodeAt(i).PreviousPositionZ, z);
        }
    }
}

TEST_F(SnakeModelTest, UpVectorIsDirectionCrossRootRight) {
    BuildAndInitialize();
    EXPECT_NEAR(glm::distance(model->GetUpVector(), glm::vec3(0, 1, 0)), 0.0f, 1e-6f);
    // Reversing the head's direction flips the cross product: (0, 0, 1) x (1, 0, 0) points up, (0,
    // 0, -1) x (1, 0, 0) points down.
    NodeAt(0).Direction = {0.0f, 0.0f, -1.0f};
    EXPECT_NEAR(glm::distance(model->GetUpVector(), glm::vec3(0, -1, 0)), 0.0f, 1e-6f);
    // Simulate brings the body length to 4.5. The values read next are fractions of it, so the
    // last node, 4.5 along, gives 1.
    model->Simulate(0.0f);
    EXPECT_FLOAT_EQ(model->GetAbsoluteNodeLength(0), 0.0f);
    EXPECT_FLOAT_EQ(model->GetAbsoluteNodeLength(9), 1.0f);
}

// An applier that records where it was asked to move the anchor.
class RecordingApplier final : public IMovementApplier {
public:
    void ApplyMovement(const glm::vec3& p) override { calls.push_back(p); }
    // Static because the model owns the applier and the test has no pointer to it. The list
    // outlives any one instance and has to be cleared before use.
    static inline std::vector<glm::vec3> calls;
};
class FixedResolver final : public IDistanceResolver {
public:
    // A length that ten nodes at this spacing cannot have, so seeing it proves that the resolver
    // was asked.
    float ResolveDistance() override { return 42.0f; }
};

SnakeMovementParts RecordingParts(SnakeModel&, const SnakeConfig&) {
    return {std::make_unique<RecordingApplier>(), std::make_unique<FixedResolver>()};
}

TEST_F(SnakeModelTest, SetMovementInstallsTheRegisteredPairForEachType) {
    BuildAndInitialize();
    // The registry is shared by all models in the process, so this precondition holds only if no
    // earlier test left an entry behind.
    ASSERT_FALSE(SnakeModel::IsMovementRegistered(SnakeMovementType::SuctionSnakeMovement));
    EXPECT_THROW(model->SetMovement(SnakeMovementType::SuctionSnakeMovement),
                 platform::InvalidOperationError);

    SnakeModel::RegisterMovement(SnakeMovementType::SuctionSnakeMovement, RecordingParts);
    RecordingApplier::calls.clear();
    model->SetMovement(SnakeMovementType::SuctionSnakeMovement);
    model->SetMovement(SnakeMovementType::PushSnakeMovement);  // keeps the pair in force
    model->ApplyMovement({0.0f, 0.0f, 1.0f});
    model->Simulate(0.0f);
    EXPECT_EQ(RecordingApplier::calls.size(), 1u);
    EXPECT_FLOAT_EQ(model->Length(), 42.0f);
    // The installed applier only records, so the head has not moved. After the switch back to the
    // base movement the same call moves it to z = 1.
    EXPECT_FLOAT_EQ(NodeAt(0).Position.z, 0.0f);

    model->SetMovement(SnakeMovementType::BaseSnakeMovement);
    model->ApplyMovement({0.0f, 0.0f, 1.0f});
    EXPECT_FLOAT_EQ(NodeAt(0).Position.z, 1.0f);
    // Clears the static entry so that later tests, or a repeat of this one, start without it. The
    // base movement cannot be replaced, which the throw below checks.
    SnakeModel::RegisterMovement(SnakeMovementType::SuctionSnakeMovement, nullptr);
    EXPECT_THROW(SnakeModel::RegisterMovement(SnakeMovementType::BaseSnakeMovement, RecordingParts),
                 std::invalid_argument);
}

}  // namespace
