/*
 * Checks that the physics parts of a snake, child nodes of its root, keep matching the body
 * model's nodes. The fixture connects the model's count event to the physics refresh, so laying,
 * cutting and growing the body rebuild the parts without a direct call. Positions and thickness
 * are different: a test has to run Simulate and then the two refresh methods to carry them over.
 * Parts that are cut off are switched off and parked for reuse, so the tests look at active
 * children, spare parts and identity as well as counts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SnakeTestSupport.h"
#include "platform/core/Layers.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "snake/body/SnakeModel.h"
#include "snake/body/SnakePhysics.h"

using namespace game;

namespace {

class SnakePhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = scene.CreateNode("Snake");
        // An offset root makes world and local positions differ, so a part placed in the wrong
        // space would show up.
        root->SetLocalPosition({1.0f, 0.0f, 4.0f});
        config = std::make_unique<SnakeConfig>(snake_tests::MakeConfig({{"_diameter", 0.8}}));
        model = std::make_unique<SnakeModel>(*root, *config);
        physics = std::make_unique<SnakePhysics>(*model, *config, *root);
        // Must come before Initialize, whose count event creates the first ten parts.
        model->OnNodesCountChanged.Subscribe([this](int n) { physics->Refresh(n); });
        model->Initialize();
    }

    // The parts with the indices that carry a trigger box, checked against their names.
    std::vector<int> BoxedParts() const {
        std::vector<int> boxed;
        const auto& parts = physics->SnakeParts();
        for (std::size_t i = 0; i < parts.size(); ++i) {
            // EXPECT is used because a fatal ASSERT cannot appear in a function that returns a
            // value. Failures are still reported in the calling test.
            EXPECT_EQ(parts[i]->Name(), "SnakePart_" + std::to_string(i));
            EXPECT_EQ(parts[i]->Layer(), static_cast<int>(platform::LayerType::SnakePart));
            EXPECT_EQ(parts[i]->Parent(), root);
            EXPECT_EQ(parts[i]->SiblingIndex(), static_cast<int>(i));
            // Parts without a box give null here and are skipped; only the others are listed. The
            // box is a unit cube, so its real size comes from the part's scale.
            if (auto* box = parts[i]->GetComponent<platform::BoxCollider>()) {
                EXPECT_TRUE(box->isTrigger);
                EXPECT_EQ(box->Size(), glm::vec3(1.0f));
                EXPECT_EQ(box->Center(), glm::vec3(0.0f));
                boxed.push_back(static_cast<int>(i));
            }
        }
        return boxed;
    }

    // The parts the body has switched on; parked ones stay children, switched off.
    std::size_t ActiveChildren() const {
        std::size_t active = 0;
        for (std::size_t i = 0; i < root->ChildCount(); ++i)
            active += root->Child(i)->ActiveSelf() ? 1 : 0;
        return active;
    }

    // Declared first and so destroyed last: the physics, model and config go before the scene that
    // owns the root.
    platform::Scene scene;
    platform::Node* root = nullptr;
    std::unique_ptr<SnakeConfig> config;
    std::unique_ptr<SnakeModel> model;
    std::unique_ptr<SnakePhysics> physics;
};

TEST_F(SnakePhysicsTest, EveryNodeHasAPartAndEveryThirdATriggerBox) {
    ASSERT_EQ(physics->SnakeParts().size(), 10u);
    // Boxes sit at indices divisible by 3, which gives four of them for ten nodes.
    EXPECT_EQ(BoxedParts(), (std::vector<int>{0, 3, 6, 9}));
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(physics->SnakeParts()[i]->Position(), model->Nodes()[i]->Position);
    }
}

TEST_F(SnakePhysicsTest, CutAndRegrowthRebuildOnlyTheTail) {
    const std::vector<platform::Node*> before = physics->SnakeParts();
    model->StartSlicing(4);
    ASSERT_EQ(physics->SnakeParts().size(), 4u);
    EXPECT_EQ(BoxedParts(), (std::vector<int>{0, 3}));
    scene.Frame();
    EXPECT_EQ(ActiveChildren(), 4u) << "the cut-off parts are switched off";
    // Spare parts work as a stack. The cut parks 9 first and 4 last, so regrowth pops 4, 5 and so
    // on, and each part returns to its old index with its name and box still right.
    EXPECT_EQ(physics->SpareParts().back(), before[4]) << "the next part waits on top";

    // Counted after the cut, with the parked parts included, so an equal count later means that
    // nothing new was created.
    const std::size_t children = root->ChildCount();
    model->AddNodesFromEnd(6);
    ASSERT_EQ(physics->SnakeParts().size(), 10u);
    EXPECT_EQ(BoxedParts(), (std::vector<int>{0, 3, 6, 9}));
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_EQ(physics->SnakeParts()[i], before[i]) << "regrowth takes the parked part " << i;
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_EQ(physics->SnakeParts()[i]->Name(), "SnakePart_" + std::to_string(i));
    EXPECT_EQ(ActiveChildren(), 10u);
    EXPECT_EQ(root->ChildCount(), children) << "regrowing makes no new parts";
}

TEST_F(SnakePhysicsTest, PartsFollowTheNodesAndTheirThickness) {
    model->SetNodeScaleMultiplier(0.5f);
    // ApplyMovement takes a target position, hence the head's own position plus the offset.
    model->ApplyMovement(model->Nodes()[0]->Position + glm::vec3(0.3f, 0.0f, 0.2f));
    model->Simulate(0.25f);  // thickness 1 → 1.25
    physics->RefreshPartPositions();
    physics->RefreshCollidersScale();
    for (std::size_t i = 0; i < 10; ++i) {
        const SnakeNode& node = *model->Nodes()[i];
        platform::Node& part = *physics->SnakeParts()[i];
        EXPECT_NEAR(glm::distance(part.Position(), node.Position), 0.0f, 1e-5f);
        // Width and height are thickness times diameter, 1.25 * 0.8 = 1, and the depth is the node
        // spacing of 0.5. The rotation stays identity even though the body is bent.
        EXPECT_EQ(part.LocalScale(), glm::vec3(node.NodeScale * 0.8f, node.NodeScale * 0.8f, 0.5f));
        EXPECT_EQ(part.LocalRotation(), glm::quat(1, 0, 0, 0));
    }

    // Other snakes find the body through the layer.
    platform::Collider* hits[4] = {};
    // Node 3 carries a box and its nearest boxed neighbours are three links away, so a tiny query
    // finds exactly one. The spare room in the array would reveal extra hits.
    const glm::vec3 at = model->Nodes()[3]->Position;
    const int found = scene.Module<platform::PhysicsWorld>().OverlapBox(
        at, glm::vec3(0.05f), glm::quat(1, 0, 0, 0), hits, 4,
        platform::LayerMask::GetMask({"SnakePart"}));
    ASSERT_EQ(found, 1);
    EXPECT_EQ(&hits[0]->GetNode(), physics->SnakeParts()[3]);
}

TEST_F(SnakePhysicsTest, AStillBodyLeavesItsPartsUnmoved) {
    model->Simulate(0.1f);
    physics->RefreshPartPositions();
    physics->RefreshCollidersScale();
    // Read, as the physics world reads them: only a clean node counts a new move.
    for (platform::Node* part : physics->SnakeParts())
        (void)part->Position();
    // The version is shared by all nodes, so nothing else may move between this reading and the
    // comparison.
    const std::uint64_t version = platform::Node::LatestTransformVersion();
    // The same places and thicknesses again: the world's colliders have nothing to look at.
    physics->RefreshPartPositions();
    physics->RefreshCollidersScale();
    EXPECT_EQ(platform::Node::LatestTransformVersion(), version);
    // Raises the target thickness to 1.5, so the next step changes the scale and the version has
    // to move. This shows that the equality above was not due to a dead counter.
    model->SetNodeScaleMultiplier(0.5f);
    model->Simulate(0.25f);
    physics->RefreshCollidersScale();
    EXPECT_NE(platform::Node::LatestTransformVersion(), version) << "a new thickness is set";
}

TEST_F(SnakePhysicsTest, NoPartsAfterRemovingThemAll) {
    physics->RemoveAllParts();
    EXPECT_TRUE(physics->SnakeParts().empty());
    // The model still has its ten nodes while the part list is empty, so both refresh methods have
    // to cope with fewer parts than nodes.
    model->Simulate(0.1f);
    physics->RefreshPartPositions();
    physics->RefreshCollidersScale();
    scene.Frame();
    EXPECT_EQ(ActiveChildren(), 0u) << "every part is switched off";
}

}  // namespace
