/*
 * Tests the static input queue, the screen size and the haptic patterns. Pointer events sent
 * through Input::Queue stay pending until Dispatch, which updates the touch list and calls the
 * subscribers; a scene attached to Input dispatches as part of its frame. Since Input outlives
 * each test, the fixture resets it on both sides and records what its subscriber receives in
 * `seen`.
 */
#include "platform/input/Input.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/input/LoggedHaptics.h"

namespace platform {
namespace {

class InputQueue : public ::testing::Test {
protected:
    std::vector<PointerEvent> seen;
    EventToken token = 0;

    void SetUp() override {
        Input::Reset();
        token = Input::OnPointer().Subscribe([this](const PointerEvent& e) { seen.push_back(e); });
    }
    // The handler captures this fixture, so it must be unsubscribed before the fixture is
    // destroyed.
    void TearDown() override {
        Input::OnPointer().Unsubscribe(token);
        Input::Reset();
    }
    static void Send(PointerPhase phase, float x, float y, int finger = 0) {
        Input::Queue(PointerEvent{phase, {x, y}, finger});
    }
};

TEST_F(InputQueue, EventsWaitForDispatchAndUpdateTheTouchList) {
    Send(PointerPhase::Down, 100, 200);
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_TRUE(seen.empty());
    Input::Dispatch();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(100, 200));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].phase, PointerEvent::Down);

    Send(PointerPhase::Move, 110, 200);
    Send(PointerPhase::Move, 130, 190);
    Input::Dispatch();
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(130, 190));
    // The delta spans the whole dispatch, not the last event: (130, 190) - (100, 200) = (30, -10).
    // The start position stays where the finger went down.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(30, -10));
    EXPECT_EQ(Input::GetTouch(0).startPosition, glm::vec2(100, 200));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);

    Input::Dispatch();  // a frame without events
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(0, 0));

    Send(PointerPhase::Up, 130, 190);
    Input::Dispatch();
    EXPECT_EQ(Input::TouchCount(), 0);
    // Down, two moves and up: moves within one dispatch are combined in the touch list but still
    // delivered one by one.
    EXPECT_EQ(seen.size(), 4u);
}

// Order follows the downs, not the ids, and the list closes up when a finger lifts: finger 3 moves
// from index 1 to 0. Code that follows a finger over several frames must go by fingerId.
TEST_F(InputQueue, FingersAreListedInTheOrderTheyWentDown) {
    Send(PointerPhase::Down, 10, 10, 7);
    Send(PointerPhase::Down, 20, 20, 3);
    Input::Dispatch();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 3);
    Send(PointerPhase::Up, 10, 10, 7);
    Input::Dispatch();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
}

// A move or up for a finger that is not down reaches neither the subscribers nor the list. A
// second down for the same finger updates its touch instead of adding another.
TEST_F(InputQueue, StrayEventsAreDroppedAndRepeatedDownsMoveTheFinger) {
    Send(PointerPhase::Move, 5, 5);
    Send(PointerPhase::Up, 5, 5);
    Input::Dispatch();
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(Input::TouchCount(), 0);
    Send(PointerPhase::Down, 1, 1);
    Send(PointerPhase::Down, 2, 2);
    Input::Dispatch();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(2, 2));
}

// The handler queues a new event on every call, so a dispatch that ran until the queue was empty
// would never return.
TEST_F(InputQueue, EventsQueuedByAHandlerWaitForTheNextDispatch) {
    int backs = 0;
    EventToken back = Input::OnBack().Subscribe([&] {
        ++backs;
        Input::QueueBack();
    });
    Input::QueueBack();
    Input::Dispatch();
    EXPECT_EQ(backs, 1);
    Input::Dispatch();
    EXPECT_EQ(backs, 2);
    // Another back is still queued here, and the handler refers to the local `backs`, so it must
    // not outlive the test.
    Input::OnBack().Unsubscribe(back);
}

TEST_F(InputQueue, AttachedSceneDispatchesAtItsInputStage) {
    Scene scene;
    Input::Attach(scene);
    Send(PointerPhase::Down, 50, 60);
    // No explicit Dispatch: the frame alone must deliver the event, and just once.
    scene.Frame();
    EXPECT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(seen.size(), 1u);
}

// Zero and negative sizes are both raised to 1. Without the fixture, the test calls Reset itself,
// which also brings back the default width of 540.
TEST(InputScreen, SizeIsNeverZero) {
    Input::SetScreenSize(1080, 1920);
    EXPECT_EQ(Input::ScreenSize(), glm::vec2(1080, 1920));
    Input::SetScreenSize(0, -1);
    EXPECT_EQ(Input::ScreenWidth(), 1);
    EXPECT_EQ(Input::ScreenHeight(), 1);
    Input::Reset();
    EXPECT_EQ(Input::ScreenWidth(), 540);
}

TEST(LoggedHaptics, LogsAndRecordsEachPattern) {
    std::vector<std::string> lines;
    // Each view is copied into a string, so the lines can be compared after the log calls have
    // returned.
    EventToken t =
        Log::OnLine().Subscribe([&](LogLevel, std::string_view m) { lines.emplace_back(m); });
    LoggedHaptics haptics;
    haptics.Play(HapticPattern::LightImpact);
    haptics.Play(HapticPattern::Failure);
    Log::OnLine().Unsubscribe(t);
    // Reporting no support does not stop Play from logging and recording.
    EXPECT_FALSE(haptics.IsSupported());
    EXPECT_EQ(haptics.Played(),
              (std::vector<HapticPattern>{HapticPattern::LightImpact, HapticPattern::Failure}));
    EXPECT_EQ(lines, (std::vector<std::string>{"[HAPTIC] LightImpact", "[HAPTIC] Failure"}));
}

TEST(HapticPatterns, EveryPatternHasPulsesWithinMotorRange) {
    // Walks the values from 0 to SoftImpact, so the patterns must be numbered without gaps, and
    // one added after SoftImpact needs a new end here.
    for (int i = 0; i <= static_cast<int>(HapticPattern::SoftImpact); ++i) {
        auto pattern = static_cast<HapticPattern>(i);
        HapticPulses p = PulsesOf(pattern);
        ASSERT_GT(p.count, 0u) << HapticPatternName(pattern);
        for (std::size_t k = 0; k < p.count; ++k) {
            EXPECT_GT(p.pulses[k].milliseconds, 0);
            EXPECT_GE(p.pulses[k].lowFrequency, 0.0f);
            EXPECT_LE(p.pulses[k].lowFrequency, 1.0f);
            EXPECT_LE(p.pulses[k].highFrequency, 1.0f);
            // Either motor may rest during a pulse, but not both, or the pulse would not be felt.
            EXPECT_GT(p.pulses[k].lowFrequency + p.pulses[k].highFrequency, 0.0f);
        }
    }
    EXPECT_EQ(HapticPatternName(HapticPattern::Success), "Success");
}

}  // namespace
}  // namespace platform
