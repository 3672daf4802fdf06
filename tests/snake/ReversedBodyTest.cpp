// The tail-anchored body: the reversed applier moves the tail, and the backward and suction
// resolvers lay the rest of the body out ahead of it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SnakeTestSupport.h"
#include "platform/core/Curve.h"
#include "platform/core/Node.h"
#include "snake/body/BackwardDistanceResolver.h"
#include "snake/body/ReversedMovementApplier.h"
#include "snake/body/ReversedMovements.h"
#include "snake/body/SnakeModel.h"
#include "snake/body/SuctionDistanceResolver.h"

using namespace game;

namespace {

// Just a node list, so each resolver case shows the layout it starts from.
class NodeListModel final : public ISnakeModel {
public:
    // Hands out the list itself, so a resolver's writes show up in the nodes the test reads back.
    SnakeNodeList& Nodes() override { return nodes; }
    // Initialize and Simulate do nothing, so nodes move only when a test calls ResolveDistance.
    void Initialize() override {}
    void Simulate(float) override {}
    SnakeNodeList nodes;
};

enum class Resolver { Backward, Suction };

// One starting layout and the layout expected after a single resolve. Node lists run from head to
// tail, so the last entry is the anchor that must not move.
struct ResolveCase {
    const char* name;
    Resolver resolver;
    float suctionValue;  // the suction curve, constant
    std::vector<glm::vec3> start;
    std::vector<float> scales;  // empty: all 1
    std::vector<glm::vec3> expected;
    std::vector<float> expectedNodeLengths;  // every node but the tail
    // What ResolveDistance returns. The head's own scale does not enter it: with scales 0.5, 1, 1
    // the head's link is laid 0.5 long, yet the length stays 2.
    float expectedLength;
};

class ResolveTest : public ::testing::TestWithParam<ResolveCase> {};

// Differs from every length the cases expect, so a node that was skipped cannot pass for one that
// was written.
constexpr float kUntouchedLength = 7.0f;  // the tail's NodeLength before the resolve

TEST_P(ResolveTest, LaysTheBodyOutAheadOfTheTail) {
    const ResolveCase& c = GetParam();
    SCOPED_TRACE(c.name);
    NodeListModel model;
    for (std::size_t i = 0; i < c.start.size(); ++i) {
        auto node = std::make_shared<SnakeNode>(c.start[i]);
        // Set on all nodes, so the checks below can tell the lengths the resolver wrote from the
        // one it must leave alone.
        node->NodeLength = kUntouchedLength;
        if (!c.scales.empty())
            node->DistanceScale = c.scales[i];
        model.nodes.push_back(node);
    }
    std::unique_ptr<IDistanceResolver> resolver;
    if (c.resolver == Resolver::Backward)
        resolver = std::make_unique<BackwardDistanceResolver>(model, 1.0f);
    else
        resolver = std::make_unique<SuctionDistanceResolver>(
            model, 1.0f, platform::Curve::Constant(c.suctionValue));

    // The resolve runs here, once; everything after this line reads the layout it left behind.
    EXPECT_FLOAT_EQ(resolver->ResolveDistance(), c.expectedLength);
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
        SCOPED_TRACE("node " + std::to_string(i));
        const SnakeNode& node = *model.nodes[i];
        EXPECT_NEAR(glm::distance(node.Position, c.expected[i]), 0.0f, 1e-5f);
        if (i + 1 < c.expected.size()) {
            EXPECT_FLOAT_EQ(node.NodeLength, c.expectedNodeLengths[i]);
            // The direction is the link from the successor, as laid out.
            const glm::vec3 link = node.Position - model.nodes[i + 1]->Position;
            // Direction is not always a unit vector. With a spacing of 1 it is the link before the
            // node's scale is applied: a head scaled by 0.5 has a direction of length 1 and a link
            // of 0.5, while the half-blended suction link has a direction about 0.71 long.
            EXPECT_NEAR(glm::distance(node.Direction * node.DistanceScale, link), 0.0f, 1e-5f);
        } else {
            EXPECT_FLOAT_EQ(node.NodeLength, kUntouchedLength) << "the tail keeps its length";
        }
    }
}

// The blend is taken component by component and not normalised again: halfway between (1, 0, 0)
// and (0, 0, 1) is (0.5, 0, 0.5), which is why that link comes out shorter than the spacing.
const float kHalfDiagonal = 0.5f;  // (0.5, 0, 0.5): about 0.71 long

// Positions are laid from the tail forwards, each from its already placed successor. In the first
// case the tail stays at z = -3, the middle node goes to -3 + 1 = -2 and the head to -2 + 1 = -1.
// In the clamping case a curve value of -4 used as it is would give a link of (-4, 0, 5) instead
// of (0, 0, 1). A lone node has no link to lay, so its list of expected lengths is empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResolveTest,
    ::testing::Values(
        ResolveCase{"backward: the tail moved one back pulls the body after it",
                    Resolver::Backward,
                    0.0f,
                    {{0, 0, 0}, {0, 0, -1}, {0, 0, -3}},
                    {},
                    {{0, 0, -1}, {0, 0, -2}, {0, 0, -3}},
                    {1, 2},
                    2},
        ResolveCase{"backward: each link takes its node's own scale, the length the others'",
                    Resolver::Backward,
                    0.0f,
                    {{0, 0, 0}, {0, 0, -1}, {0, 0, -2}},
                    {0.5f, 1, 1},
                    {{0, 0, -0.5f}, {0, 0, -1}, {0, 0, -2}},
                    {1, 2},
                    2},
        ResolveCase{"backward: a bent body keeps its bend",
                    Resolver::Backward,
                    0.0f,
                    {{3, 0, 0}, {0, 0, 0}},
                    {},
                    {{1, 0, 0}, {0, 0, 0}},
                    {1},
                    1},
        ResolveCase{"suction: a curve at 0 lays every link straight ahead at full spacing",
                    Resolver::Suction,
                    0.0f,
                    {{2, 0, 1}, {-1, 0, -1}, {0, 0, -2}},
                    {},
                    {{0, 0, 0}, {0, 0, -1}, {0, 0, -2}},
                    {1, 2},
                    2},
        ResolveCase{"suction: a curve at 0.5 shrinks a sideways link to about 0.71",
                    Resolver::Suction,
                    0.5f,
                    {{1, 0, 0}, {0, 0, 0}},
                    {},
                    {{kHalfDiagonal, 0, kHalfDiagonal}, {0, 0, 0}},
                    {1},
                    1},
        ResolveCase{"suction: a curve at 1 keeps the bend as the backward push does",
                    Resolver::Suction,
                    1.0f,
                    {{3, 0, 0}, {0, 0, 0}},
                    {},
                    {{1, 0, 0}, {0, 0, 0}},
                    {1},
                    1},
        ResolveCase{"suction: the curve is clamped to 0 … 1",
                    Resolver::Suction,
                    -4.0f,
                    {{3, 0, 0}, {0, 0, 0}},
                    {},
                    {{0, 0, 1}, {0, 0, 0}},
                    {1},
                    1},
        ResolveCase{"backward: a lone node has no length and stays put",
                    Resolver::Backward,
                    0.0f,
                    {{1, 2, 3}},
                    {},
                    {{1, 2, 3}},
                    {},
                    0},
        ResolveCase{"suction: a lone node has no length and stays put",
                    Resolver::Suction,
                    0.5f,
                    {{1, 2, 3}},
                    {},
                    {{1, 2, 3}},
                    {},
                    0}),
    [](const ::testing::TestParamInfo<ResolveCase>& info) {
        // A test name may hold only letters, digits and underscores, so the index is used; the
        // readable name, with its spaces and colons, goes into the trace instead.
        return "Case" + std::to_string(info.index);
    });

TEST(SuctionDistanceResolver, TheCurveIsReadAtEachLinksPlaceCountedFromTheTail) {
    // A curve rising from 0 at the head to 1 at the tail, and a body lying straight across
    // the track: the link at the tail (c / L = 1) keeps its bend at full spacing, the head's
    // link (c / L = 1/2) is blended halfway towards the forward axis.
    NodeListModel model;
    for (glm::vec3 p : {glm::vec3(3, 0, 0), glm::vec3(2, 0, 0), glm::vec3(0, 0, 0)})
        model.nodes.push_back(std::make_shared<SnakeNode>(p));
    // A constant curve could not show a place counted from the wrong end; a rising one gives the
    // two links different weights.
    SuctionDistanceResolver resolver(model, 1.0f, platform::Curve::Linear(0, 0, 1, 1));
    EXPECT_FLOAT_EQ(resolver.ResolveDistance(), 2.0f);
    // The total length L is 2. Node 1 has c = 2, so the curve reads 1 and the sideways link is
    // kept, cut from 2 to the spacing of 1. Node 0 has c = 1, so the curve reads 0.5 and (0.5, 0,
    // 0.5) is added to the new position of node 1.
    EXPECT_NEAR(glm::distance(model.nodes[1]->Position, glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(model.nodes[0]->Position, glm::vec3(1.5f, 0, 0.5f)), 0.0f, 1e-5f);
}

// --- the model under the tail-anchored movement types ---

class ReversedModelTest : public ::testing::Test {
protected:
    // The registrations are process-wide; each test leaves the table as it found it (nothing
    // registered), which other model tests check.
    void SetUp() override { RegisterReversedMovements(); }
    void TearDown() override {
        // A null entry takes the registration back out. A movement type added to the fixture's
        // set-up needs its own line here, or it leaks into later tests of the same process.
        SnakeModel::RegisterMovement(SnakeMovementType::BackwardPushSnakeMovement, nullptr);
        SnakeModel::RegisterMovement(SnakeMovementType::SuctionSnakeMovement, nullptr);
    }

    // Three nodes at z 0, -1, -2.
    void Build(const nlohmann::json& overrides = nlohmann::json::object()) {
        nlohmann::json j = {{"_nodeDistance", 1}, {"_lengthForFirstLevel", 3}};
        // Overrides replace defaults that have the same key. One that changes the number of nodes
        // trips the assertion below, because the tests address nodes 0 to 2 directly.
        j.update(overrides);
        config = std::make_unique<SnakeConfig>(snake_tests::MakeConfig(j));
        model = std::make_unique<SnakeModel>(root, *config);
        model->Initialize();
        // A failed assertion leaves this function only, not the test that called it.
        ASSERT_EQ(model->Nodes().size(), 3u);
    }
    SnakeNode& NodeAt(std::size_t i) { return *model->Nodes().at(i); }

    // Members are destroyed in reverse order, so the model goes before the settings and the root
    // node it was built with. Keep the model last.
    platform::Node root{"Snake"};
    std::unique_ptr<SnakeConfig> config;
    std::unique_ptr<SnakeModel> model;
};

TEST_F(ReversedModelTest, TheBackwardPushMovesTheTailAndTheBodyFollowsItInTheNextSimulate) {
    Build();
    model->SetMovement(SnakeMovementType::BackwardPushSnakeMovement);
    // Moves the tail from z = -2 to -3 and nothing else; the rest of the body is out of place
    // until the next Simulate.
    model->ApplyMovement({0, 0, -3});
    EXPECT_FLOAT_EQ(NodeAt(2).Position.z, -3.0f);
    EXPECT_NEAR(glm::distance(NodeAt(2).Direction, glm::vec3(0, 0, -1)), 0.0f, 1e-6f)
        << "the tail faces the way it was moved";
    EXPECT_FLOAT_EQ(NodeAt(0).Position.z, 0.0f) << "the head waits for the resolve";

    // A time step of zero still resolves distances, so the layout can be checked without any
    // time-driven change mixed in.
    model->Simulate(0.0f);
    EXPECT_FLOAT_EQ(NodeAt(0).Position.z, -1.0f);
    EXPECT_FLOAT_EQ(NodeAt(1).Position.z, -2.0f);
    EXPECT_FLOAT_EQ(NodeAt(1).NodeLength, 2.0f);
    EXPECT_FLOAT_EQ(NodeAt(0).NodeLength, 1.0f);
    EXPECT_FLOAT_EQ(model->Length(), 2.0f);

    // Back to the steering: the head is the anchor again.
    model->SetMovement(SnakeMovementType::BaseSnakeMovement);
    // The same call now moves the head, from -1 to 0. The tail stays at -3, since no Simulate
    // follows to pull it along.
    model->ApplyMovement({0, 0, 0});
    EXPECT_FLOAT_EQ(NodeAt(0).Position.z, 0.0f);
    EXPECT_FLOAT_EQ(NodeAt(2).Position.z, -3.0f);
}

TEST_F(ReversedModelTest, SuctionUsesTheConfiguredCurve) {
    Build({{"_suctionCurve", snake_tests::ConstantCurve(0)}});
    // Both nodes are put off the line, on opposite sides, so any bend that survived the resolve
    // would show in x.
    NodeAt(0).Position = {2, 0, 0};
    NodeAt(1).Position = {-2, 0, -1};
    // The movement type has to be chosen before the move is applied, as it decides which end of
    // the body goes to the target.
    model->SetMovement(SnakeMovementType::SuctionSnakeMovement);
    model->ApplyMovement({5, 0, 10});
    model->Simulate(0.0f);
    // The tail is now at (5, 0, 10). A curve of 0 ignores the old offsets and lays each link one
    // unit along +z, giving 11 and then 12.
    EXPECT_NEAR(glm::distance(NodeAt(1).Position, glm::vec3(5, 0, 11)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(NodeAt(0).Position, glm::vec3(5, 0, 12)), 0.0f, 1e-5f);
}

TEST_F(ReversedModelTest, RegisteringAgainChangesNothing) {
    // SetUp has already registered both types, so this call is the repeat; both must remain
    // registered and selectable on a model built afterwards.
    RegisterReversedMovements();
    EXPECT_TRUE(SnakeModel::IsMovementRegistered(SnakeMovementType::SuctionSnakeMovement));
    EXPECT_TRUE(SnakeModel::IsMovementRegistered(SnakeMovementType::BackwardPushSnakeMovement));
    Build();
    EXPECT_NO_THROW(model->SetMovement(SnakeMovementType::SuctionSnakeMovement));
    EXPECT_NO_THROW(model->SetMovement(SnakeMovementType::BackwardPushSnakeMovement));
}

}  // namespace
