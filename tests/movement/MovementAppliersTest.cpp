// The controller's appliers: what a frame's movement moves (the root, or the tail) and where
// the root ends up, on a real body model.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Node.h"
#include "snake/SnakeTestSupport.h"
#include "snake/body/ReversedMovements.h"
#include "snake/body/SnakeModel.h"
#include "snake/movement/BackwardMovementApplier.h"
#include "snake/movement/ForwardMovementApplier.h"
#include "snake/movement/SmoothBackwardMovementApplier.h"

using namespace game;

namespace {

// Runs each applier against a real three-node snake and checks where the root, head and tail land.
// The forward applier takes a step and carries root and head together. The two backward ones act
// on the tail, one by a step and the other by an absolute position, and copy the head's current
// place to the root. The head itself moves only in Simulate, so the root follows on the next
// ApplyMovement.
class MovementAppliersTest : public ::testing::Test {
protected:
    // Three nodes one apart, the head at the root (0, 0, 0).
    MovementAppliersTest()
        : config(snake_tests::MakeConfig({{"_nodeDistance", 1}, {"_lengthForFirstLevel", 3}})),
          model(root, config) {
        // Must come before the backward tests call SetMovement with the types registered here.
        RegisterReversedMovements();
        model.Initialize();
    }
    // Registration is made on the class, not on this model, so it would otherwise carry over into
    // later tests in the same process.
    ~MovementAppliersTest() override {
        SnakeModel::RegisterMovement(SnakeMovementType::BackwardPushSnakeMovement, nullptr);
        SnakeModel::RegisterMovement(SnakeMovementType::SuctionSnakeMovement, nullptr);
    }
    glm::vec3 NodeAt(std::size_t i) const { return model.Nodes().at(i)->Position; }
    static float Off(glm::vec3 a, glm::vec3 b) { return glm::distance(a, b); }

    // Members are built in declaration order, and model is constructed from root and config, so
    // both must stay above it.
    platform::Node root{"Snake"};
    SnakeConfig config;
    SnakeModel model;
};

TEST_F(MovementAppliersTest, ForwardMovesTheRootByTheStepAndTheHeadOntoIt) {
    ForwardMovementApplier applier(root, model);
    applier.ApplyMovement({0.5f, 0, 1});
    applier.ApplyMovement({0.5f, 0, 1});
    EXPECT_NEAR(Off(root.Position(), {1, 0, 2}), 0.0f, 1e-6f);
    EXPECT_NEAR(Off(NodeAt(0), {1, 0, 2}), 0.0f, 1e-6f);
    // The direction is the unit vector of the step, not its length or the summed travel.
    EXPECT_NEAR(Off(model.Direction(), glm::normalize(glm::vec3(0.5f, 0, 1))), 0.0f, 1e-6f);
    EXPECT_NEAR(Off(NodeAt(2), {0, 0, -2}), 0.0f, 1e-6f) << "the body waits for Simulate";
}

TEST_F(MovementAppliersTest, SmoothBackwardDragsTheTailAndPutsTheRootOnTheHeadAsItIsNow) {
    model.SetMovement(SnakeMovementType::BackwardPushSnakeMovement);
    SmoothBackwardMovementApplier applier(root, model);
    root.SetPosition({0, 0, 0.3f});  // wherever the root was, it is put on the head
    applier.ApplyMovement({0, 0, -0.5f});
    EXPECT_NEAR(Off(NodeAt(2), {0, 0, -2.5f}), 0.0f, 1e-6f) << "the tail went 0.5 back";
    EXPECT_NEAR(Off(NodeAt(0), {0, 0, 0}), 0.0f, 1e-6f) << "the head moves only in the resolve";
    EXPECT_NEAR(Off(root.Position(), {0, 0, 0}), 0.0f, 1e-6f);

    // With the tail at -2.5 and two gaps of 1, the head resolves to -2.5 + 2 = -0.5.
    model.Simulate(0.0f);
    EXPECT_NEAR(Off(NodeAt(0), {0, 0, -0.5f}), 0.0f, 1e-5f);
    applier.ApplyMovement({0, 0, -0.5f});
    EXPECT_NEAR(Off(root.Position(), {0, 0, -0.5f}), 0.0f, 1e-5f)
        << "the root trails the head's resolved place by a frame";
    EXPECT_NEAR(Off(NodeAt(2), {0, 0, -3}), 0.0f, 1e-5f);
}

TEST_F(MovementAppliersTest, BackwardPutsTheTailOnTheGivenPositionAndTheRootOnTheHead) {
    model.SetMovement(SnakeMovementType::SuctionSnakeMovement);
    BackwardMovementApplier applier(root, model);
    applier.ApplyMovement({4, 1, 7});  // an absolute position: the larger snake's root
    EXPECT_NEAR(Off(NodeAt(2), {4, 1, 7}), 0.0f, 1e-6f);
    EXPECT_NEAR(Off(root.Position(), NodeAt(0)), 0.0f, 1e-6f);
    EXPECT_NEAR(Off(root.Position(), {0, 0, 0}), 0.0f, 1e-6f);

    applier.ApplyMovement({4, 1, 7});
    EXPECT_NEAR(Off(NodeAt(2), {4, 1, 7}), 0.0f, 1e-6f) << "the same position leaves it there";
    model.Simulate(0.0f);
    applier.ApplyMovement({4, 1, 8});
    EXPECT_NEAR(Off(root.Position(), NodeAt(0)), 0.0f, 1e-6f);
    // The tail sits about 8.1 from the origin while the body spans 2, so the head cannot stay
    // there; the bound is deliberately loose.
    EXPECT_GT(Off(root.Position(), {0, 0, 0}), 0.5f) << "the head was drawn towards the tail";
}

}  // namespace
