/*
 * Checks how the input service turns a held finger into a movement vector: z rises towards 1 while
 * the finger is down, and x follows sideways motion as a share of the screen width. A touch
 * reaches the service by two paths, the engine's touch list and the touch area's pointer events,
 * and the fixture feeds both. Reading InputVector advances the smoothing by one step, keeping 0.7
 * of the old value and adding 0.3 of the target, so the number of reads matters as well as the
 * number of frames.
 */
#include <gtest/gtest.h>

#include "framework/InputHandler.h"
#include "framework/InputService.h"
#include "framework/ResourcesService.h"
#include "framework/SceneObjectsService.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

using namespace game;

namespace {

// The bootstrapper's role as the routine runner, on a scene of the test's own.
class SceneRunner : public ICoroutineRunnerService {
public:
    explicit SceneRunner(platform::Scene& scene) : _runner(scene.Routines(), this) {}
    void Init() override {}
    platform::RoutineHandle StartCoroutine(platform::Routine r) override {
        return _runner.StartCoroutine(std::move(r));
    }
    platform::RoutineHandle StartCoroutine(platform::Routine r,
                                           const platform::Lifetime& boundTo) override {
        return _runner.StartCoroutine(std::move(r), boundTo);
    }
    void StopCoroutine(platform::RoutineHandle h) override { _runner.StopCoroutine(h); }
    void StopAllCoroutines() override { _runner.StopAllCoroutines(); }

private:
    platform::RoutineRunner _runner;
};

class InputServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Time and Input are global state shared between tests, so they are put back to a known
        // start. The screen width of 500 is what the sideways test divides by.
        platform::Time::Reset();
        platform::Time::SetFixedStep(1.0f / 60.0f);
        platform::Input::Reset();
        platform::Input::SetScreenSize(500, 1000);
        platform::Input::Attach(scene);
        service.Init();
        handler = scene.CreateNode("TouchArea")->AddComponent<InputHandler>();
        service.SetInputHandler(handler);
        service.EnableInput(true);
    }
    void TearDown() override { platform::Time::SetFixedStep(0.0f); }
    void Frame() {
        platform::Time::Advance(0.0f);
        scene.Frame();
    }
    // A finger as the engine sees it (touch list) and as the touch area reports it.
    void Press(float x, int finger = 0) {
        platform::Input::Queue({platform::PointerPhase::Down, {x, 500}, finger});
        // The frame puts the finger into the touch list before the touch area reports it, so the
        // service finds the touch when it hears of the press.
        Frame();
        platform::PointerEventData d;
        d.position = {x, 500};
        d.fingerId = finger;
        handler->OnPointerDown(d);
    }
    void Drag(float x, int finger = 0) {
        // Only queued: the move takes effect when the caller runs the next Frame.
        platform::Input::Queue({platform::PointerPhase::Move, {x, 500}, finger});
    }
    void Release(int finger = 0) {
        platform::Input::Queue({platform::PointerPhase::Up, {0, 0}, finger});
        platform::PointerEventData d;
        d.fingerId = finger;
        // The handler hears of the release at once, while the touch list catches up in the next
        // Frame.
        handler->OnPointerUp(d);
    }

    // Declared in order of dependence: the runner uses the scene, and the service holds the
    // objects and the runner, so it is destroyed before them.
    platform::Scene scene;
    SceneRunner runner{scene};
    ResourcesService resources;
    SceneObjectsService objects{resources};
    InputService service{objects, runner};
    InputHandler* handler = nullptr;
};

TEST_F(InputServiceTest, HeldStillRisesTowardsOneAndDecaysAfterRelease) {
    Press(250);
    std::vector<float> z;
    for (int i = 0; i < 3; ++i) {
        glm::vec3 v = service.InputVector();
        EXPECT_FLOAT_EQ(v.x, 0.0f);
        z.push_back(v.z);
        Frame();
    }
    // From 0 towards a target of 1: 0.3, then 0.3 * 0.7 + 0.3 = 0.51, then 0.51 * 0.7 + 0.3 =
    // 0.657.
    EXPECT_NEAR(z[0], 0.3f, 1e-6f);
    EXPECT_NEAR(z[1], 0.51f, 1e-6f);
    EXPECT_NEAR(z[2], 0.657f, 1e-6f);
    Release();
    float before = z[2];
    // No Frame runs in this loop; the reads alone bring z from 0.657 to about 0.460, 0.322 and
    // 0.225.
    for (int i = 0; i < 3; ++i) {
        float now = service.InputVector().z;
        EXPECT_NEAR(now, before * 0.7f, 1e-6f) << "decays, not reset";
        before = now;
    }
}

TEST_F(InputServiceTest, SidewaysMovementIsAFractionOfTheScreenWidthPerFrame) {
    Press(250);
    Drag(300);  // +50 px of a 500 px screen
    Frame();    // the hold step reads the touch list
    glm::vec3 v = service.InputVector();
    // 50 / 500 gives a target of 0.1, and the first smoothing step takes 0.3 of it: 0.03.
    EXPECT_NEAR(v.x, 0.3f * 0.1f, 1e-6f);
    Frame();  // no movement since: the target falls back to 0
    EXPECT_NEAR(service.InputVector().x, 0.03f * 0.7f, 1e-6f);
}

TEST_F(InputServiceTest, SecondFingerIsIgnoredAndInactiveServiceIgnoresEvents) {
    Press(250, 0);
    // The second finger lands 150 px away, so following it by mistake would show up as sideways
    // movement.
    Press(400, 1);
    Frame();
    EXPECT_TRUE(service.IsPointerHandled());
    EXPECT_FLOAT_EQ(service.InputVector().x, 0.0f)
        << "the first finger of the touch list is followed";

    service.EnableInput(false);
    EXPECT_FALSE(service.IsPointerHandled());
    EXPECT_EQ(service.InputVector(), glm::vec3(0.0f));
    Release(0);
    Release(1);
    Press(100);
    EXPECT_FALSE(service.IsPointerHandled()) << "inactive: presses are ignored";
    service.EnableInput(true);
    // Lifts the finger whose press was ignored, so the press that follows is a new one.
    Release(0);
    Press(100);
    EXPECT_TRUE(service.IsPointerHandled())
        << "a press held when play ended does not block the next";
}

TEST_F(InputServiceTest, ReleasedTouchAreaNoLongerReaches) {
    service.ReleaseInput();
    Press(250);
    EXPECT_FALSE(service.IsPointerHandled());
    EXPECT_EQ(handler->OnDown.SubscriberCount(), 0u);
}

}  // namespace
