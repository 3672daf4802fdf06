/*
 * Tests how CameraBrain chooses among virtual cameras and moves the real camera to the chosen one.
 * The fixture builds a scene whose main node carries both Camera and CameraBrain, and tests add
 * virtual cameras on nodes of their own. After changing a priority, target or setting, a test runs
 * a known number of frames and reads the pose back from the brain's node. With a fixed step of
 * 1/60 s, frame counts translate directly into blend progress.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/MathHelper.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"

namespace platform {
namespace {

class CameraBrainTest : public ::testing::Test {
protected:
    // A linear blend of one second makes the arithmetic simple: n frames after the switch, the
    // camera has covered n/60 of the way.
    void SetUp() override {
        Time::Reset();
        Time::SetFixedStep(1.0f / 60.0f);
        Node* main = scene.CreateNode("Main Camera");
        camera = main->AddComponent<Camera>();
        brain = main->AddComponent<CameraBrain>();
        brain->DefaultBlendTime = 1.0f;
        brain->DefaultBlendEase = Ease::Linear;
    }
    // The fixed step is global state and would otherwise carry over into later tests.
    void TearDown() override { Time::SetFixedStep(0.0f); }

    VirtualCamera* AddCamera(const char* name, glm::vec3 position, int priority,
                             float fov = 60.0f) {
        Node* n = scene.CreateNode(name);
        n->SetPosition(position);
        auto* vcam = n->AddComponent<VirtualCamera>();
        vcam->Priority = priority;
        vcam->FieldOfView = fov;
        return vcam;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Time has to advance before the scene runs, since the blend moves on by the delta of
            // the current frame.
            Time::Advance(0.0f);
            scene.Frame();
        }
    }
    // The brain sits on the main camera's node, so this is the final pose and not that of a
    // virtual camera.
    glm::vec3 CameraPosition() const { return brain->GetNode().Position(); }

    Scene scene;
    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
};

TEST_F(CameraBrainTest, LinearBlendIsHalfwayAtHalfTheBlendTime) {
    VirtualCamera* a = AddCamera("A", {0, 0, 0}, 10, 60.0f);
    VirtualCamera* b = AddCamera("B", {10, 4, 0}, 5, 40.0f);
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), a);
    EXPECT_FALSE(brain->IsBlending());  // the first camera is cut to
    EXPECT_EQ(CameraPosition(), glm::vec3(0, 0, 0));

    // Raising B above A's 10 is all it takes to start a switch; the brain notices it in the next
    // frame.
    b->Priority = 20;
    Frames(1);  // the switch: still showing the start
    EXPECT_EQ(brain->ActiveVirtualCamera(), b);
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_NEAR(CameraPosition().x, 0.0f, 1e-5f);
    // 30 of 60 frames: x = 10 / 2, y = 4 / 2, and the field of view is (60 + 40) / 2 = 50.
    Frames(30);
    EXPECT_NEAR(CameraPosition().x, 5.0f, 1e-4f);
    EXPECT_NEAR(CameraPosition().y, 2.0f, 1e-4f);
    EXPECT_NEAR(camera->fieldOfView, 50.0f, 1e-3f);
    EXPECT_NEAR(brain->FieldOfView(), 50.0f, 1e-3f);
    EXPECT_TRUE(brain->IsBlending());
    Frames(30);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_NEAR(CameraPosition().x, 10.0f, 1e-4f);
    EXPECT_NEAR(camera->fieldOfView, 40.0f, 1e-4f);
}

TEST_F(CameraBrainTest, EasedBlendFollowsTheEase) {
    AddCamera("A", {0, 0, 0}, 10);
    VirtualCamera* b = AddCamera("B", {10, 0, 0}, 5);
    // B's own time and ease take the place of the brain's linear second when B is blended in.
    b->BlendInTime = 0.5f;
    b->BlendInEase = Ease::InQuad;
    Frames(1);
    b->Priority = 20;
    // The first frame makes the switch and shows the start; the next 15 bring the progress to 0.25
    // / 0.5 = 0.5, which then goes through the ease.
    Frames(1 + 15);  // a quarter second into half a second
    EXPECT_NEAR(CameraPosition().x, 10.0f * EvaluateEase(Ease::InQuad, 0.5f), 1e-4f);
}

TEST_F(CameraBrainTest, BlendRotatesAlongTheShorterArc) {
    VirtualCamera* a = AddCamera("A", {0, 0, 0}, 10);
    VirtualCamera* b = AddCamera("B", {0, 0, 0}, 5);
    a->GetNode().SetEulerAngles({0, 0, 0});
    b->GetNode().SetEulerAngles({0, 90, 0});
    Frames(1);
    b->Priority = 20;
    // One frame for the switch and 30 for half the blend, so the yaw is halfway between 0 and 90
    // degrees.
    Frames(31);
    glm::vec3 euler = ToEulerDegrees(brain->GetNode().Rotation());
    EXPECT_NEAR(euler.y, 45.0f, 1e-2f);
}

TEST_F(CameraBrainTest, PriorityAndActivationOrderPickTheCamera) {
    VirtualCamera* a = AddCamera("A", {1, 0, 0}, 10);
    VirtualCamera* b = AddCamera("B", {2, 0, 0}, 10);
    struct Step {
        const char* what;
        void (*change)(VirtualCamera* a, VirtualCamera* b);
        char expected;
    };
    // The steps build on each other and must keep their order. Enabling B again at priority 10
    // counts as a new activation, which beats A's earlier Prioritize; the last step wins because A
    // drops to 1 while B is still at 10.
    const Step steps[] = {
        {"equal priorities: the later activation", [](VirtualCamera*, VirtualCamera*) {}, 'B'},
        {"prioritized", [](VirtualCamera* a, VirtualCamera*) { a->Prioritize(); }, 'A'},
        {"higher priority", [](VirtualCamera*, VirtualCamera* b) { b->Priority = 11; }, 'B'},
        {"disabled", [](VirtualCamera*, VirtualCamera* b) { b->SetEnabled(false); }, 'A'},
        {"back at equal priority",
         [](VirtualCamera*, VirtualCamera* b) {
             b->Priority = 10;
             b->SetEnabled(true);
         },
         'B'},
        {"node deactivated",
         [](VirtualCamera*, VirtualCamera* b) { b->GetNode().SetActive(false); }, 'A'},
        {"lower priority",
         [](VirtualCamera* a, VirtualCamera* b) {
             b->GetNode().SetActive(true);
             a->Priority = 1;
         },
         'B'},
    };
    for (const Step& s : steps) {
        s.change(a, b);
        // One frame is enough even though a blend takes longer, because the active camera changes
        // when the blend begins.
        Frames(1);
        EXPECT_EQ(brain->ActiveVirtualCamera(), s.expected == 'A' ? a : b) << s.what;
    }
}

TEST_F(CameraBrainTest, InterruptedBlendStartsFromTheCurrentPose) {
    AddCamera("A", {0, 0, 0}, 10);
    VirtualCamera* b = AddCamera("B", {10, 0, 0}, 5);
    VirtualCamera* c = AddCamera("C", {-10, 0, 0}, 1);
    Frames(1);
    b->Priority = 20;
    Frames(31);
    ASSERT_NEAR(CameraPosition().x, 5.0f, 1e-4f);
    c->Priority = 30;
    Frames(1);
    EXPECT_NEAR(CameraPosition().x, 5.0f, 1e-4f);
    Frames(30);
    // Halfway from the interrupted pose to C: (5 - 10) / 2 = -2.5. A blend starting from B's own
    // position would be at 0 here.
    EXPECT_NEAR(CameraPosition().x, -2.5f, 1e-4f);
}

TEST_F(CameraBrainTest, DestroyedCameraHandsOverWithABlend) {
    VirtualCamera* a = AddCamera("A", {0, 0, 0}, 10);
    VirtualCamera* b = AddCamera("B", {10, 0, 0}, 20);
    Frames(1);
    ASSERT_EQ(brain->ActiveVirtualCamera(), b);
    scene.Destroy(&b->GetNode());
    // From here on b must not be used, as its node is gone once the frame ends.
    Frames(1);  // gone at once, though its node lives to the end of the frame
    EXPECT_EQ(brain->ActiveVirtualCamera(), a);
    // The blend starts from B's last pose at x = 10 although B no longer exists, so half the time
    // gives 5.
    Frames(30);
    EXPECT_NEAR(CameraPosition().x, 5.0f, 1e-4f);
}

TEST_F(CameraBrainTest, CutEndsTheBlendAtOnce) {
    AddCamera("A", {0, 0, 0}, 10);
    VirtualCamera* b = AddCamera("B", {10, 0, 0}, 5);
    Frames(1);
    // No blend is running yet, so the call has to take effect on the switch that follows.
    brain->Cut();
    b->Priority = 20;
    Frames(1);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_NEAR(CameraPosition().x, 10.0f, 1e-5f);
}

TEST_F(CameraBrainTest, FollowsTheTargetAtItsOffset) {
    Node* target = scene.CreateNode("Snake");
    VirtualCamera* vcam = AddCamera("Follow", {0, 0, 0}, 10);
    vcam->Follow = target;
    vcam->FollowOffset = {0, 5, -10};
    struct Case {
        FollowOffsetSpace space;
        glm::vec3 targetPosition;
        float targetYaw;
        glm::vec3 expected;
    };
    // In world space the offset is simply added: {1, 0, 20} + {0, 5, -10} = {1, 5, 10}. In target
    // space a yaw of 90 degrees turns +z into +x, so the -10 behind the target ends up on x.
    const Case cases[] = {
        {FollowOffsetSpace::World, {1, 0, 20}, 90.0f, {1, 5, 10}},
        {FollowOffsetSpace::Target, {1, 0, 20}, 90.0f, {1 - 10, 5, 20}},
        {FollowOffsetSpace::Target, {0, 0, 0}, 0.0f, {0, 5, -10}},
    };
    for (const Case& c : cases) {
        vcam->OffsetSpace = c.space;
        target->SetPosition(c.targetPosition);
        target->SetEulerAngles({0, c.targetYaw, 0});
        Frames(1);
        EXPECT_NEAR(CameraPosition().x, c.expected.x, 1e-4f);
        EXPECT_NEAR(CameraPosition().y, c.expected.y, 1e-4f);
        EXPECT_NEAR(CameraPosition().z, c.expected.z, 1e-4f);
    }
}

TEST_F(CameraBrainTest, DampingClosesTheGapExponentially) {
    Node* target = scene.CreateNode("Snake");
    VirtualCamera* vcam = AddCamera("Follow", {0, 0, 0}, 10);
    vcam->Follow = target;
    vcam->FollowOffset = {0, 0, 0};
    vcam->Damping = {0.5f, 0, 0};
    // Without this frame, the move below would itself be the first update, and no damping would
    // show.
    Frames(1);  // the first update snaps
    target->SetPosition({6, 3, 0});
    Frames(1);
    // The share of the gap left after one frame is exp(-dt / damping), about 0.967 here, so x
    // covers only about 0.197 of the 6 units.
    float keep = std::exp(-(1.0f / 60.0f) / 0.5f);
    EXPECT_NEAR(CameraPosition().x, 6.0f * (1.0f - keep), 1e-4f);
    EXPECT_NEAR(CameraPosition().y, 3.0f, 1e-5f);  // no damping on y
}

TEST_F(CameraBrainTest, LookAtAimsTheCamera) {
    Node* target = scene.CreateNode("Snake");
    target->SetPosition({0, 0, 10});
    VirtualCamera* vcam = AddCamera("Look", {0, 10, 0}, 10);
    vcam->Aim = AimMode::LookAt;
    vcam->LookAt = target;
    Frames(1);
    glm::vec3 forward = brain->GetNode().Forward();
    glm::vec3 expected = glm::normalize(glm::vec3(0, -10, 10));
    // Both vectors have unit length, so a dot product of 1 means the same direction.
    EXPECT_NEAR(glm::dot(forward, expected), 1.0f, 1e-5f);
}

TEST_F(CameraBrainTest, CameraUpdatedIsRaisedAfterTheCameraMoved) {
    AddCamera("A", {3, 0, 0}, 10);
    glm::vec3 seen(0.0f);
    int calls = 0;
    brain->OnCameraUpdated.Subscribe([&] {
        // Reading the position inside the handler is what proves the order: raised too early, the
        // event would not yet see x = 3 in the first frame.
        seen = brain->GetNode().Position();
        ++calls;
    });
    Frames(2);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(seen, glm::vec3(3, 0, 0));
}

TEST_F(CameraBrainTest, TimeScaleSlowsTheBlendUnlessIgnored) {
    AddCamera("A", {0, 0, 0}, 10);
    VirtualCamera* b = AddCamera("B", {10, 0, 0}, 5);
    Frames(1);
    Time::SetTimeScale(0.5f);
    b->Priority = 20;
    // After the switch frame, 30 frames at half speed make 0.25 s of blend, so x is 2.5. The 15
    // unscaled frames below add another 0.25 s and bring it to 5.
    Frames(31);
    EXPECT_NEAR(CameraPosition().x, 2.5f, 1e-4f);
    brain->IgnoreTimeScale = true;
    Frames(15);
    EXPECT_NEAR(CameraPosition().x, 5.0f, 1e-4f);
    Time::SetTimeScale(1.0f);
}

}  // namespace
}  // namespace platform
