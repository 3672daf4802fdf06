/*
 * Checks where a constrained node ends up after a frame, given its sources, their offsets and
 * weights, and the constraint's own weight and rest position. The fixture makes two possible
 * sources and a follower in one scene. Changes to sources or constraint show in the follower only
 * after the next Frame.
 */
#include <gtest/gtest.h>

#include "platform/anim/ParentConstraint.h"
#include "platform/core/MathHelper.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace platform {
namespace {

class ParentConstraintTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        Time::SetFixedStep(1.0f / 60.0f);
        a = scene.CreateNode("A");
        b = scene.CreateNode("B");
        follower = scene.CreateNode("Fx");
        constraint = follower->AddComponent<ParentConstraint>();
    }
    void TearDown() override { Time::SetFixedStep(0.0f); }
    void Frame() {
        Time::Advance(0.0f);
        scene.Frame();
    }

    Scene scene;
    Node* a = nullptr;
    Node* b = nullptr;
    Node* follower = nullptr;
    ParentConstraint* constraint = nullptr;
};

// A is turned 90 degrees about y, so its offset (0, 1, 2) becomes (2, 1, 0) in the world and the
// follower lands at (12, 1, 0). The two turns about y add up to 180. Moving A to (0, 5, 0) carries
// the follower to (2, 6, 0).
TEST_F(ParentConstraintTest, FollowsTheSourceWithItsOffsets) {
    a->SetPosition({10, 0, 0});
    a->SetEulerAngles({0, 90, 0});
    ConstraintSource s;
    s.Source = a;
    s.TranslationOffset = {0, 1, 2};  // in A's axes: +z of A is world +x
    s.RotationOffset = {0, 90, 0};
    constraint->AddSource(s);
    Frame();
    EXPECT_EQ(follower->Position(), glm::vec3(0));  // not active yet
    constraint->ConstraintActive = true;
    Frame();
    EXPECT_NEAR(glm::distance(follower->Position(), glm::vec3(12, 1, 0)), 0.0f, 1e-4f);
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped.
    EXPECT_NEAR(std::abs(glm::dot(follower->Rotation(), EulerDegrees({0, 180, 0}))), 1.0f, 1e-5f);
    a->SetPosition({0, 5, 0});
    Frame();
    EXPECT_NEAR(glm::distance(follower->Position(), glm::vec3(2, 6, 0)), 0.0f, 1e-4f);
}

// The average is divided by the total weight: with A at 0 and B at 12, weights 1 and 3 give 12 * 3
// / 4 = 9. The constraint's weight then blends from rest to that average, so 0.5 between -6 and 6
// gives 0.
TEST_F(ParentConstraintTest, SourcesAverageByWeightAndWeightBlendsFromRest) {
    a->SetPosition({0, 0, 0});
    b->SetPosition({12, 0, 0});
    constraint->ConstraintActive = true;
    constraint->AddSource({a, 1.0f, {}, {}});
    int bIndex = constraint->AddSource({b, 3.0f, {}, {}});
    struct Case {
        float bWeight;
        float weight;
        glm::vec3 rest;
        float expectedX;
    };
    const Case cases[] = {
        {3.0f, 1.0f, {0, 0, 0}, 9.0f},   {1.0f, 1.0f, {0, 0, 0}, 6.0f},
        {0.0f, 1.0f, {0, 0, 0}, 0.0f},   {1.0f, 0.5f, {-6, 0, 0}, 0.0f},
        {1.0f, 0.0f, {-6, 0, 0}, -6.0f},
    };
    for (const Case& c : cases) {
        ConstraintSource s = constraint->GetSource(bIndex);
        s.Weight = c.bWeight;
        constraint->SetSource(bIndex, s);
        constraint->Weight = c.weight;
        constraint->TranslationAtRest = c.rest;
        Frame();
        EXPECT_NEAR(follower->Position().x, c.expectedX, 1e-4f) << c.bWeight << " " << c.weight;
    }
}

// An active constraint whose last source is gone must leave the position alone, not pull the node
// to an average of nothing.
TEST_F(ParentConstraintTest, WithoutSourcesTheNodeStaysPut) {
    follower->SetPosition({1, 2, 3});
    constraint->ConstraintActive = true;
    constraint->AddSource({a, 1.0f, {}, {}});
    constraint->RemoveSource(0);
    Frame();
    EXPECT_EQ(follower->Position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(constraint->SourceCount(), 0);
}

}  // namespace
}  // namespace platform
