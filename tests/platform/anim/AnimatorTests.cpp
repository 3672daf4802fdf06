/*
 * Runs small controllers, built in code, on a head node with a jaw child and checks the states,
 * poses and events that come out. The fixture starts the animator and then steps clock and scene
 * together at 1/60 s, which makes each expected result a matter of counting frames. Parameters set
 * between frames take effect in the next one, while Play acts at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/anim/IAnimationEventReceiver.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace platform {
namespace {

// Records each event with the frame it arrived in.
class EventLog : public ComponentT<EventLog>, public IAnimationEventReceiver {
public:
    static constexpr const char* kTypeName = "EventLog";
    struct Entry {
        std::string name;
        std::int64_t frame;
    };
    void OnAnimationEvent(std::string_view name) override {
        // The name arrives as a view, so the log keeps its own copy.
        entries.push_back({std::string(name), Time::FrameCount()});
    }
    std::vector<Entry> entries;
};

AnimationChannel Linear(std::string path, AnimatedProperty property, std::vector<glm::vec2> keys) {
    AnimationChannel c;
    c.Path = std::move(path);
    c.Property = property;
    c.LinearKeys = std::move(keys);
    return c;
}

// The state and its clip share one name. A state built here has no way out until a transition is
// added to it.
AnimatorState State(std::string name, float length, bool loop,
                    std::vector<AnimationChannel> channels = {}) {
    AnimatorState s;
    s.Name = name;
    s.Motion.Name = name;
    s.Motion.Length = length;
    s.Motion.Loop = loop;
    s.Motion.Channels = std::move(channels);
    return s;
}

// Duration and exit time keep their defaults, with which the tests expect the new state to be
// current after one frame. Tests of fades and exit times set those fields afterwards.
AnimatorTransition To(std::string destination, std::vector<AnimatorCondition> conditions = {}) {
    AnimatorTransition t;
    t.Destination = std::move(destination);
    t.Conditions = std::move(conditions);
    return t;
}

AnimatorParameter Param(std::string name, AnimatorParameterType type) {
    AnimatorParameter p;
    p.Name = std::move(name);
    p.Type = type;
    return p;
}

// Owns the head until Start hands it to the scene. The raw jaw pointer stays good through that,
// because moving the unique_ptr leaves the nodes where they are.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        Time::SetFixedStep(1.0f / 60.0f);
        head = Node::Create("Head");
        jaw = head->AddChild("Jaw");
    }
    void TearDown() override { Time::SetFixedStep(0.0f); }

    // Puts the head in the scene with an animator playing `controller`.
    Animator* Start(AnimatorController controller) {
        auto* animator = head->AddComponent<Animator>();
        // Set before the node enters the scene, because the controller is checked there: a bad
        // destination is expected in the log before any frame has run.
        animator->Controller = std::move(controller);
        events = head->AddComponent<EventLog>();
        // This leaves head empty, so Start can be called only once in a test.
        headNode = scene.Add(std::move(head));
        return animator;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // The clock moves before the scene does, so the first frame already counts: after n
            // frames a clip at normal speed has played n/60 s.
            Time::Advance(0.0f);
            scene.Frame();
        }
    }

    // Head states: idle (looping), open mouth (jaw turned), fail (from any state).
    static AnimatorController HeadController() {
        AnimatorController c;
        c.Parameters = {Param("StartFail", AnimatorParameterType::Trigger),
                        Param("IsShouldOpenMouth", AnimatorParameterType::Bool),
                        Param("Speed", AnimatorParameterType::Float)};
        // Tests reach the states by index (0 Idle, 1 Open, 2 Fail, 3 Run), so their order matters.
        c.States.push_back(State("Idle", 1.0f, true));
        c.States.push_back(
            State("Open", 0.25f, false,
                  {Linear("Jaw", AnimatedProperty::RotationX, {{0, 0}, {0.25f, 30}})}));
        c.States.push_back(State("Fail", 0.5f, false));
        c.States.push_back(State("Run", 1.0f, true));
        c.States[0].Transitions.push_back(
            To("Open", {{AnimatorConditionMode::If, "IsShouldOpenMouth", 0}}));
        // Run is entered above 0.5 and left below 0.1; a speed between the two keeps the state
        // that is playing.
        c.States[0].Transitions.push_back(
            To("Run", {{AnimatorConditionMode::Greater, "Speed", 0.5f}}));
        c.States[1].Transitions.push_back(
            To("Idle", {{AnimatorConditionMode::IfNot, "IsShouldOpenMouth", 0}}));
        c.States[3].Transitions.push_back(
            To("Idle", {{AnimatorConditionMode::Less, "Speed", 0.1f}}));
        c.AnyStateTransitions.push_back(To("Fail", {{AnimatorConditionMode::If, "StartFail", 0}}));
        return c;
    }

    Scene scene;
    std::unique_ptr<Node> head;
    Node* headNode = nullptr;
    Node* jaw = nullptr;
    EventLog* events = nullptr;
};

TEST_F(AnimatorTest, ParametersDriveTheTransitions) {
    Animator* a = Start(HeadController());
    const int openMouth = Animator::StringToHash("IsShouldOpenMouth");
    struct Step {
        const char* what;
        void (*change)(Animator&, int);
        const char* expected;
    };
    const Step steps[] = {
        {"default state", [](Animator&, int) {}, "Idle"},
        {"bool set", [](Animator& a, int id) { a.SetBool(id, true); }, "Open"},
        {"bool still set", [](Animator&, int) {}, "Open"},
        {"bool cleared", [](Animator& a, int id) { a.SetBool(id, false); }, "Idle"},
        {"float not above threshold", [](Animator& a, int) { a.SetFloat("Speed", 0.5f); }, "Idle"},
        {"float above threshold", [](Animator& a, int) { a.SetFloat("Speed", 0.6f); }, "Run"},
        {"float below the way back", [](Animator& a, int) { a.SetFloat("Speed", 0.05f); }, "Idle"},
        {"trigger from any state", [](Animator& a, int) { a.SetTrigger("StartFail"); }, "Fail"},
        {"bool has no way out of fail", [](Animator& a, int id) { a.SetBool(id, true); }, "Fail"},
    };
    for (const Step& s : steps) {
        s.change(*a, openMouth);
        Frames(1);
        EXPECT_EQ(a->CurrentStateName(), s.expected) << s.what;
    }
    // The transition consumed the trigger.
    EXPECT_FALSE(a->GetBool("StartFail"));
}

TEST_F(AnimatorTest, TriggerWaitsUntilATransitionUsesIt) {
    AnimatorController c = HeadController();
    // Without the any-state transition only Open can use the trigger. It has to stay set through
    // three frames in Idle, then be used up when the bool leads to Open and Open goes on to Fail.
    c.AnyStateTransitions.clear();
    c.States[1].Transitions.push_back(To("Fail", {{AnimatorConditionMode::If, "StartFail", 0}}));
    Animator* a = Start(c);
    Frames(1);
    a->SetTrigger("StartFail");
    Frames(3);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    EXPECT_TRUE(a->GetBool("StartFail"));
    a->SetBool("IsShouldOpenMouth", true);
    Frames(2);
    EXPECT_EQ(a->CurrentStateName(), "Fail");
    EXPECT_FALSE(a->GetBool("StartFail"));
}

TEST_F(AnimatorTest, ClipsPoseTheirNodesAndUnanimatedValuesReturnToRest) {
    // Set before Start, so it becomes the rest position. No channel drives it, and it must still
    // be there after the clip has played.
    jaw->SetLocalPosition({0, 0.5f, 0});
    Animator* a = Start(HeadController());
    Frames(1);
    a->SetBool("IsShouldOpenMouth", true);
    Frames(1);  // enters Open at time 0
    EXPECT_NEAR(jaw->LocalEulerAngles().x, 0.0f, 1e-3f);
    // 9/60 = 0.15 s is 0.6 of the clip, which gives 18 of the 30 degrees.
    Frames(9);  // 0.15 s into the clip
    EXPECT_NEAR(jaw->LocalEulerAngles().x, 30.0f * 0.15f / 0.25f, 1e-2f);
    Frames(30);  // held at the end
    EXPECT_NEAR(jaw->LocalEulerAngles().x, 30.0f, 1e-2f);
    EXPECT_EQ(jaw->LocalPosition(), glm::vec3(0, 0.5f, 0));
    a->SetBool("IsShouldOpenMouth", false);
    Frames(1);
    EXPECT_NEAR(jaw->LocalEulerAngles().x, 0.0f, 1e-3f);
}

// The pose holds every frame: a value another writer left on an animated node, or on a node
// the playing clip leaves at rest, is put back on the next update, even when the pose itself
// did not change.
TEST_F(AnimatorTest, APoseHeldStillIsWrittenBackOverOtherWrites) {
    Animator* a = Start(HeadController());
    a->SetBool("IsShouldOpenMouth", true);
    Frames(40);  // open, held at the clip's end
    // Held and rest rotations are compared exactly, since the same pose is expected to be written
    // again. The scale has no channel and must still return to 1.
    const glm::quat held = jaw->LocalRotation();
    jaw->SetLocalEulerAngles({0.0f, 45.0f, 0.0f});
    jaw->SetLocalScale({2.0f, 2.0f, 2.0f});
    Frames(1);
    EXPECT_EQ(jaw->LocalRotation(), held);
    EXPECT_EQ(jaw->LocalScale(), glm::vec3(1.0f));
    a->SetBool("IsShouldOpenMouth", false);
    Frames(3);  // idle: the jaw at rest
    const glm::quat rest = jaw->LocalRotation();
    jaw->SetLocalEulerAngles({10.0f, 0.0f, 0.0f});
    Frames(1);
    EXPECT_EQ(jaw->LocalRotation(), rest);
}

// Both clips are constant, at 0 and 10, so the height shows the fade's weight alone. The fade
// lasts 0.5 s, or 30 frames: after 15 the weight is one half and the jaw is at 5, and after 30
// High is the current state.
TEST_F(AnimatorTest, CrossFadeMixesTheTwoPoses) {
    AnimatorController c;
    c.Parameters = {Param("Go", AnimatorParameterType::Trigger)};
    c.States.push_back(
        State("Low", 1.0f, true, {Linear("Jaw", AnimatedProperty::PositionY, {{0, 0}, {1, 0}})}));
    c.States.push_back(State("High", 1.0f, true,
                             {Linear("Jaw", AnimatedProperty::PositionY, {{0, 10}, {1, 10}})}));
    AnimatorTransition t = To("High", {{AnimatorConditionMode::If, "Go", 0}});
    t.Duration = 0.5f;
    c.States[0].Transitions.push_back(t);
    Animator* a = Start(c);
    Frames(1);
    a->SetTrigger("Go");
    Frames(1);
    EXPECT_TRUE(a->IsInTransition());
    EXPECT_EQ(a->NextStateName(), "High");
    Frames(15);  // 0.25 s into the fade
    EXPECT_NEAR(jaw->LocalPosition().y, 5.0f, 1e-3f);
    Frames(15);
    EXPECT_FALSE(a->IsInTransition());
    EXPECT_EQ(a->CurrentStateName(), "High");
    EXPECT_NEAR(jaw->LocalPosition().y, 10.0f, 1e-4f);
}

// After 29 frames the clip is at 29/60 s, short of its 0.5 s. Frame 30 brings it to normalized
// time 1, and the transition goes without needing a condition.
TEST_F(AnimatorTest, ExitTimeWaitsForTheClipToEnd) {
    AnimatorController c;
    c.States.push_back(State("Bite", 0.5f, false));
    c.States.push_back(State("Idle", 1.0f, true));
    AnimatorTransition t = To("Idle");
    t.HasExitTime = true;
    t.ExitTime = 1.0f;
    c.States[0].Transitions.push_back(t);
    Animator* a = Start(c);
    Frames(29);
    EXPECT_EQ(a->CurrentStateName(), "Bite");
    Frames(1);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
}

// A loop takes 60 frames, so exit time 0.5 is passed at frames 30 and 90. Stop is set after frame
// 40, and a condition that already holds must still wait for the next passing.
TEST_F(AnimatorTest, LoopingExitTimeGoesAtThatFractionOfALoop) {
    AnimatorController c;
    c.Parameters = {Param("Stop", AnimatorParameterType::Bool)};
    c.States.push_back(State("Walk", 1.0f, true));
    c.States.push_back(State("Stand", 1.0f, true));
    AnimatorTransition t = To("Stand", {{AnimatorConditionMode::If, "Stop", 0}});
    t.HasExitTime = true;
    t.ExitTime = 0.5f;
    c.States[0].Transitions.push_back(t);
    Animator* a = Start(c);
    Frames(40);  // past the half of the first loop, before asking
    a->SetBool("Stop", true);
    Frames(49);  // 89 frames: the second loop's half is frame 90
    EXPECT_EQ(a->CurrentStateName(), "Walk");
    Frames(1);
    EXPECT_EQ(a->CurrentStateName(), "Stand");
}

// The loop is 30 frames long with its event 15 frames in, so it fires at 15, 45, 75 and 105. The
// next would be 135, after the 119 frames run here.
TEST_F(AnimatorTest, EventsFireOncePerLoopAtTheirTime) {
    AnimatorController c;
    c.States.push_back(State("Chew", 0.5f, true));
    c.States[0].Motion.Events = {{0.25f, "BiteCompleted"}};
    Start(c);
    Frames(119);
    ASSERT_EQ(events->entries.size(), 4u);
    const std::int64_t expectedFrames[] = {15, 45, 75, 105};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(events->entries[i].name, "BiteCompleted");
        EXPECT_EQ(events->entries[i].frame, expectedFrames[i]);
    }
}

// An event at time 0 must not be skipped although the first frame already moves the clock to 1/60
// s. The one at the end fires in frame 30, and the 90 frames held there add no more.
TEST_F(AnimatorTest, EventsOfAOneShotClipFireOnceIncludingOneAtItsStart) {
    AnimatorController c;
    c.States.push_back(State("Open", 0.5f, false));
    c.States[0].Motion.Events = {{0.0f, "Begin"}, {0.5f, "End"}};
    Start(c);
    Frames(120);
    ASSERT_EQ(events->entries.size(), 2u);
    EXPECT_EQ(events->entries[0].name, "Begin");
    EXPECT_EQ(events->entries[0].frame, 1);
    EXPECT_EQ(events->entries[1].name, "End");
    EXPECT_EQ(events->entries[1].frame, 30);
}

// State and animator speeds multiply: 2 * 0.5 = 1 puts the event at frame 15, then 2 * 2 = 4
// covers the 0.5 s to the next one in 7.5 frames, so the eighth fires it. Normalized time keeps
// counting past 1 across loops, here to about 1.57.
TEST_F(AnimatorTest, SpeedScalesTime) {
    AnimatorController c;
    c.States.push_back(State("Chew", 0.5f, true));
    c.States[0].Motion.Events = {{0.25f, "Tick"}};
    c.States[0].Speed = 2.0f;
    Animator* a = Start(c);
    a->Speed = 0.5f;  // the two cancel out
    Frames(15);
    ASSERT_EQ(events->entries.size(), 1u);
    EXPECT_EQ(events->entries[0].frame, 15);
    a->Speed = 2.0f;
    Frames(8);  // four times as fast: the next loop's event is 7.5 frames away
    EXPECT_EQ(events->entries.size(), 2u);
    EXPECT_NEAR(a->NormalizedTime(), (15.0f / 60.0f + 8 * 4.0f / 60.0f) / 0.5f, 1e-4f);
}

// Listens to the log only while Start runs. Exactly one error is expected, and it has to name the
// node, the full path of the field and the bad value, so that an author can find it in the data.
TEST_F(AnimatorTest, UnknownDestinationIsReportedWithTheField) {
    AnimatorController c = HeadController();
    c.States[1].Transitions[0].Destination = "Closed";
    std::vector<std::string> errors;
    EventToken token = Log::OnLine().Subscribe([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error)
            errors.emplace_back(line);
    });
    Start(c);
    Log::OnLine().Unsubscribe(token);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Head"), std::string::npos);
    EXPECT_NE(errors[0].find("Controller.States[1].Transitions[0].Destination"), std::string::npos);
    EXPECT_NE(errors[0].find("Closed"), std::string::npos);
}

// The copy has its own parameters and must find its own Jaw. Its first frame enters Open and 15
// more reach the clip's end at 0.25 s, while the original stays in Idle with its jaw at rest.
TEST_F(AnimatorTest, InstantiatedCopyAnimatesItsOwnNodes) {
    Animator* a = Start(HeadController());
    Frames(1);
    Node* copy = scene.Instantiate(*headNode);
    auto* b = copy->GetComponent<Animator>();
    b->SetBool("IsShouldOpenMouth", true);
    Frames(16);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    EXPECT_EQ(b->CurrentStateName(), "Open");
    EXPECT_NEAR(copy->Find("Jaw")->LocalEulerAngles().x, 30.0f, 1e-2f);
    EXPECT_NEAR(jaw->LocalEulerAngles().x, 0.0f, 1e-3f);
}

// The second argument is a normalized time, and the jump shows without another frame. Unlike a bad
// destination in the data, an unknown name here throws.
TEST_F(AnimatorTest, PlayJumpsToAState) {
    Animator* a = Start(HeadController());
    Frames(1);
    a->Play("Open", 0.5f);
    EXPECT_EQ(a->CurrentStateName(), "Open");
    EXPECT_NEAR(a->NormalizedTime(), 0.5f, 1e-6f);
    EXPECT_THROW(a->Play("Nope"), KeyNotFoundError);
}

}  // namespace
}  // namespace platform
