// The head turns towards the first node's direction faster the sharper the turn, twice as
// fast in hard mode; it drives the mouth and death parameters of its animator and hears the
// end of a bite. Billboards face the way the camera looks.
#include <gtest/gtest.h>

#include <cmath>

#include "SnakeViewFixture.h"
#include "platform/core/Errors.h"
#include "platform/render/Camera.h"
#include "snake/body/AlwaysLookAtCamera.h"
#include "snake/body/SnakeHeadAnimationEvents.h"
#include "snake/body/SnakeView.h"

namespace snakeview_tests {
namespace {

using game::SnakeHead;

// Drives the rig's head through its component, or through a SnakeView built over the same snake,
// and reads the result from the head node's rotation or its animator. Turning takes three steps in
// order: Initialize supplies the speeds and threshold, SetLookDirection sets the target, and
// frames carry the head towards it. Tests that loop over cases put the rotation back first,
// because the head keeps its pose between passes. The billboard test at the end uses only a camera
// and a plate.
float AngleDegrees(const glm::vec3& a, const glm::vec3& b) {
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos returns
    // NaN, hence the clamp.
    return glm::degrees(
        std::acos(glm::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}

// Gives a unit vector in the ground plane: 0 degrees is +z, the head's starting direction, and 90
// degrees is +x.
glm::vec3 Heading(float degreesFromForward) {
    const float a = glm::radians(degreesFromForward);
    return {std::sin(a), 0.0f, std::cos(a)};
}

class SnakeHeadTest : public SnakeViewTest {
protected:
    // Not part of SetUp, so that a test can also look at a head that was never initialised.
    void Initialize(const game::SnakeConfig& c) {
        headComponent->Initialize(c.MinLookLerpSpeed(), c.MaxLookLerpSpeed(),
                                  c.LookLerpThreshold());
    }
    platform::Animator& Anim() { return *head->GetComponent<platform::Animator>(); }
};

TEST_F(SnakeHeadTest, TheSharperTheTurnTheFasterTheHeadTurns) {
    // Speeds 2 (straight on) to 10 (at or beyond the threshold dot 0.5, i.e. 60 degrees).
    struct Case {
        float threshold;
        float turnDegrees;
        float expectedSpeed;
    };
    // A dot of 0.75, about 41.4 degrees, lies halfway between 1 (straight on) and the threshold
    // 0.5, so the speed is halfway too: 2 + 0.5 * (10 - 2) = 6.
    const float dot075 = glm::degrees(std::acos(0.75f));
    // With threshold 1 the range between straight on and the threshold has no width; the full
    // speed is expected even for a turn of 0 degrees.
    const Case cases[] = {
        {0.5f, 0.0f, 2.0f},    {0.5f, dot075, 6.0f}, {0.5f, 60.0f, 10.0f},
        {0.5f, 120.0f, 10.0f}, {1.0f, 0.0f, 10.0f},  {1.0f, 30.0f, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "threshold " << c.threshold << ", turn " << c.turnDegrees);
        // The expected speeds belong to the whole turn, and the frame of the previous case has
        // already moved the head.
        head->SetRotation(glm::quat(1, 0, 0, 0));
        Initialize(MakeConfig({{"_lookLerpThreshold", c.threshold}}));
        headComponent->SetLookDirection(Heading(c.turnDegrees), glm::vec3(0, 1, 0));
        Frames(1);
        EXPECT_NEAR(headComponent->LookLerpSpeed(), c.expectedSpeed, 1e-4f);
    }
}

TEST_F(SnakeHeadTest, HardModeDoublesEachStepButNeverOvershoots) {
    // A right-angle turn at full speed 10: one 1/60 s step covers a sixth of it, 15 degrees.
    struct Case {
        bool hard;
        float step;
        float expectedDegrees;
    };
    // In the third row the share is 10 * 0.09 = 0.9 of the right angle, 81 degrees, still short of
    // the target; only the doubling carries the fourth row past it.
    const Case cases[] = {
        {false, kStep, 15.0f},
        {true, kStep, 30.0f},
        {false, 0.09f, 81.0f},
        {true, 0.09f, 90.0f},  // 1.8 of the way, held at the target
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.hard ? "hard" : "soft") << ", step " << c.step);
        // Frames takes its time step from here. TearDown clears it, so the test need not restore
        // it.
        platform::Time::SetFixedStep(c.step);
        head->SetRotation(glm::quat(1, 0, 0, 0));
        Initialize(MakeConfig());
        headComponent->IsHardLookDirection = c.hard;
        headComponent->SetLookDirection(Heading(90.0f), glm::vec3(0, 1, 0));
        Frames(1);
        EXPECT_NEAR(AngleDegrees(head->Forward(), glm::vec3(0, 0, 1)), c.expectedDegrees, 0.05f);
        EXPECT_NEAR(head->Forward().y, 0.0f, 1e-5f) << "turns about the up axis only";
    }
}

TEST_F(SnakeHeadTest, TheViewsHardModeIsTheHeads) {
    game::SnakeConfig config = MakeConfig();
    // The view is built but not initialised; its setter has to reach the rig's head component all
    // the same.
    game::SnakeView view(*snake, config, nullptr);
    view.SetUseHardHeadLookDirection(true);
    EXPECT_TRUE(headComponent->IsHardLookDirection);
    EXPECT_TRUE(view.UseHardHeadLookDirection());
}

TEST_F(SnakeHeadTest, AZeroDirectionKeepsTheLastTarget) {
    Initialize(MakeConfig());
    headComponent->SetLookDirection(Heading(90.0f), glm::vec3(0, 1, 0));
    const glm::quat target = headComponent->TargetLookRotation();
    headComponent->SetLookDirection(glm::vec3(0.0f), glm::vec3(0, 1, 0));
    // Exact equality is intended: the target must be left alone, not recomputed to something
    // close.
    EXPECT_EQ(headComponent->TargetLookRotation(), target);
    // Even at the lowest speed, 2, a frame closes 2/60 of what remains, so after 300 frames less
    // than 0.0001 of the turn is left.
    Frames(300);
    EXPECT_LT(glm::length(head->Forward() - Heading(90.0f)), 1e-3f);
}

TEST_F(SnakeHeadTest, AHeadNotYetInitialisedDoesNotTurn) {
    headComponent->SetLookDirection(Heading(90.0f), glm::vec3(0, 1, 0));
    Frames(10);
    // Compared exactly, since not even a tiny turn is allowed before Initialize.
    EXPECT_EQ(head->Forward(), glm::vec3(0, 0, 1));
}

TEST_F(SnakeHeadTest, MouthAndDeathGoToTheAnimatorsParameters) {
    Initialize(MakeConfig());
    // Both names must match the parameters declared for the Animator in RigDocument.
    const int open = platform::Animator::StringToHash("IsShouldOpenMouth");
    const int fail = platform::Animator::StringToHash("StartFail");
    headComponent->OpenMouth();
    EXPECT_TRUE(Anim().GetBool(open));
    headComponent->CloseMouth();
    EXPECT_FALSE(Anim().GetBool(open));
    // Confirms that the mouth calls leave the death trigger alone, so the check at the end can
    // only be met by StartFail.
    EXPECT_FALSE(Anim().GetBool(fail));
    game::SnakeConfig config = MakeConfig();
    game::SnakeView view(*snake, config, nullptr);
    view.OpenMouth();
    EXPECT_TRUE(Anim().GetBool(open));
    view.CloseMouth();
    EXPECT_FALSE(Anim().GetBool(open));
    view.StartFail();
    // Read before any frame runs, while the trigger is still as StartFail left it.
    EXPECT_TRUE(Anim().GetBool(fail)) << "the trigger is set";
}

TEST_F(SnakeHeadTest, TheEndOfABiteCallsBackAndRestoresTheAnimationSpeed) {
    Initialize(MakeConfig());  // the rig's animator runs at 1.5
    int bites = 0;
    headComponent->SetBiteCallback([&] { ++bites; });
    auto* events = head->GetComponent<game::SnakeHeadAnimationEvents>();
    struct Case {
        const char* event;
        int expectedBites;
        float expectedSpeed;
    };
    // The unrelated event goes first: it must neither count as a bite nor touch the speed.
    const Case cases[] = {{"Footstep", 0, 4.0f}, {"BiteCompleted", 1, 1.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        // Moves the speed away from the rig's 1.5 so that a restore can be seen.
        Anim().Speed = 4.0f;
        events->OnAnimationEvent(c.event);
        EXPECT_EQ(bites, c.expectedBites);
        EXPECT_FLOAT_EQ(Anim().Speed, c.expectedSpeed);
    }
}

TEST_F(SnakeHeadTest, AHeadWithoutAnAnimatorNamesItself) {
    // Added in code rather than loaded from the rig, so nothing has linked an animator to this
    // head.
    auto* bare = scene.CreateNode("Bare")->AddComponent<SnakeHead>();
    try {
        bare->OpenMouth();
        FAIL() << "expected NullReferenceError";
    } catch (const platform::NullReferenceError& e) {
        EXPECT_NE(std::string(e.what()).find("Bare"), std::string::npos) << e.what();
    }
}

TEST_F(SnakeHeadTest, ABillboardLooksTheWayTheCameraLooks) {
    platform::Node* cameraNode = scene.CreateNode("Camera");
    cameraNode->AddComponent<platform::Camera>();
    platform::Node* plate = scene.CreateNode("Plate", snake);
    plate->AddComponent<game::AlwaysLookAtCamera>();
    // The last two look straight down and straight up, parallel to the world's up axis, where a
    // look rotation built from that axis has no defined roll.
    const glm::vec3 cameraAngles[] = {{30, 0, 0}, {20, -140, 0}, {90, 0, 0}, {-90, 45, 0}};
    for (const glm::vec3& angles : cameraAngles) {
        SCOPED_TRACE(testing::Message() << angles.x << ", " << angles.y);
        cameraNode->SetEulerAngles(angles);
        Frames(1);
        // Compares directions only. The camera is at the origin and the plate under the snake at
        // (1, 0, 2), so a plate turned towards the camera's position would not pass.
        EXPECT_LT(glm::length(plate->Forward() - cameraNode->Forward()), 1e-4f);
        // Forward says nothing about roll; rotating the x axis as well shows that the rest of the
        // rotation is finite.
        EXPECT_FALSE(glm::any(glm::isnan(plate->Rotation() * glm::vec3(1, 0, 0))));
    }
}

}  // namespace
}  // namespace snakeview_tests
