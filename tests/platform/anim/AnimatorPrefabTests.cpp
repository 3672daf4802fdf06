/*
 * Builds a two-node prefab from JSON text, puts it in a scene and runs it in fixed frames of 1/60
 * s, so the controller, its states and its clips all come from data. The pose is checked halfway
 * through a clip that uses both ways of writing keys.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/anim/AnimationComponents.h"
#include "platform/anim/Animator.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/PrefabLoader.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace platform {
namespace {

TEST(AnimatorPrefab, ControllerIsAuthoredAsData) {
    Time::Reset();
    Time::SetFixedStep(1.0f / 60.0f);
    ComponentRegistry registry;
    RegisterAnimationComponents(registry);
    const auto document = nlohmann::json::parse(R"({
      "name": "Head",
      "components": [{"type": "Animator", "Speed": 1, "Controller": {
        "Parameters": [{"Name": "IsShouldOpenMouth", "Type": "Bool"}, {"Name": "StartFail", "Type": "Trigger"}],
        "DefaultState": "Idle",
        "States": [
          {"Name": "Idle", "Motion": {"Name": "Idle", "Length": 1, "Loop": true}, "Transitions": [
            {"Destination": "Open", "Duration": 0, "Conditions": [{"Mode": "If", "Parameter": "IsShouldOpenMouth"}]}]},
          {"Name": "Open", "Motion": {"Name": "Open", "Length": 0.5, "Channels": [
            {"Path": "Jaw", "Property": "RotationX", "Curve": {"keys": [[0, 0, 60, 60], [0.5, 30, 60, 60]]}},
            {"Path": "Jaw", "Property": "PositionZ", "LinearKeys": [[0, 0], [0.5, 1]]}]}}
        ]}}],
      "children": [{"name": "Jaw"}]
    })");
    // The Animator type has to be in the registry before Build meets it in the document.
    PrefabLoader loader(registry, nullptr);
    Scene scene;
    Node* head = scene.Add(loader.Build(document, "Prefabs/Game/Head.json"));
    auto* animator = head->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    animator->SetBool("IsShouldOpenMouth", true);
    // The first frame takes the zero-length transition and enters Open at time 0. The other 15 add
    // 15/60 = 0.25 s, half the clip, so RotationX is 30 / 2 = 15 and PositionZ is 0.5.
    for (int i = 0; i < 1 + 15; ++i) {
        Time::Advance(0.0f);
        scene.Frame();
    }
    EXPECT_EQ(animator->CurrentStateName(), "Open");
    Node* jaw = head->Find("Jaw");
    EXPECT_NEAR(jaw->LocalEulerAngles().x, 15.0f, 1e-2f);
    EXPECT_NEAR(jaw->LocalPosition().z, 0.5f, 1e-4f);
    // The step is global state, so it is put back for the next test.
    Time::SetFixedStep(0.0f);
}

}  // namespace
}  // namespace platform
