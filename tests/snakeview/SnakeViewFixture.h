/*
 * Supplies the scene, clock and loaded rig on which the snake view tests run. SetUp fixes the time
 * step, makes the scene current, builds RigDocument through the shared component registry and
 * keeps plain pointers to the nodes and components that tests touch. Tests then act on those and
 * call Frames to let time pass. A derived fixture with its own SetUp must call this one first,
 * since the pointers are null until then. TearDown undoes the global state.
 */
#pragma once
// A small snake rig for the view's tests: a snake root with its body renderer under a level
// object, a head with an animator, the bite relay, a hat mount and two skin renderers, all
// read from one prefab document the way authored snakes are; plus a snake config with the
// few values the view reads, and a fixed 1/60 s frame.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "app/GameComponents.h"
#include "platform/EngineComponents.h"
#include "platform/anim/Animator.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/JsonReader.h"
#include "platform/assets/PrefabLoader.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "snake/body/SnakeConfig.h"
#include "snake/body/SnakeHead.h"
#include "snake/body/SnakeNode.h"

namespace snakeview_tests {

// At this step 30 frames make up the 0.5 s head scale animation.
constexpr float kStep = 1.0f / 60.0f;

// Head scale over 0.5 s along a straight line, 12 vertices a ring, spacing 0.5; `overrides`
// replaces any of it.
inline game::SnakeConfig MakeConfig(const nlohmann::json& overrides = nlohmann::json::object()) {
    nlohmann::json j = {
        {"_nodeDistance", 0.5},
        {"_scaleForTheFirstLevel", 1},
        {"_maxSnakeScale", 2},
        {"_headScaleSpeed", 0.5},
        {"_headScaleCurve", {{"keys", {{0, 0, 1, 1}, {1, 1, 1, 1}}}}},
        {"_diameter", 1},
        {"_verticesInNode", 12},
        {"_minLookDirectionLerpSpeed", 2},
        {"_maxLookLerpSpeed", 10},
        {"_lookLerpThreshold", 0.5},
    };
    // Replaces whole top-level entries and does not merge inside them: an override of
    // _headScaleCurve must bring its complete list of keys.
    j.update(overrides);
    game::SnakeConfig config;
    platform::JsonReader::ReadRecord(j, config, platform::DataLocation{"test-config", {}, {}});
    return config;
}

// Links between components are paths that start below the root, at "Snake", and a suffix such as
// ":Animator" picks the component on that node. Renaming a node here means changing those paths
// and the lookups in SetUp too.
inline nlohmann::json RigDocument() {
    return nlohmann::json::parse(R"({
      "name": "Level",
      "children": [{
        "name": "Snake", "position": [1, 0, 2],
        "components": [{"type": "MeshFilter"}, {"type": "MeshRenderer"}],
        "children": [{
          "name": "Head",
          "components": [
            {"type": "SnakeHead", "HeadMountPoint": "Snake/Head/HatMount",
             "HeadRenderers": ["Snake/Head/Skull", "Snake/Head/Jaw"],
             "_animator": "Snake/Head:Animator", "_animationsEvents": "Snake/Head",
             "_forwardEffectRoot": "Snake/Head/Forward", "_upwardEffectRoot": "Snake/Head/Up",
             "_upwardRightEffectRoot": "Snake/Head/UpRight"},
            {"type": "Animator", "Speed": 1.5, "Controller": {
              "Parameters": [{"Name": "IsShouldOpenMouth", "Type": "Bool"},
                             {"Name": "StartFail", "Type": "Trigger"}],
              "States": [{"Name": "Idle", "Motion": {"Name": "Idle", "Length": 1, "Loop": true}}]}},
            {"type": "SnakeHeadAnimationEvents"}
          ],
          "children": [
            {"name": "Skull", "components": [
              {"type": "MeshFilter", "primitive": "Sphere"}, {"type": "MeshRenderer"}]},
            {"name": "Jaw", "components": [
              {"type": "MeshFilter", "primitive": "Sphere"}, {"type": "MeshRenderer"}]},
            {"name": "HatMount", "position": [0, 1, 0]},
            {"name": "Forward"}, {"name": "Up"}, {"name": "UpRight"}
          ]
        }]
      }]
    })");
}

inline platform::ComponentRegistry& Registry() {
    // Filled on first use and then shared by the tests of the program, so the component types are
    // registered only once.
    static platform::ComponentRegistry registry = [] {
        platform::ComponentRegistry r;
        platform::RegisterEngineComponents(r);
        game::RegisterGameComponents(r);
        return r;
    }();
    return registry;
}

// Makes a new material on each call, so two renderers given the same name still hold separate
// objects.
inline std::shared_ptr<platform::Material> NamedMaterial(const char* name) {
    auto m = std::make_shared<platform::Material>();
    m->name = name;
    return m;
}

class SnakeViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Time::Reset();
        platform::Time::SetFixedStep(kStep);
        // Done before the rig is built and added, so that code run while components start up
        // already finds this scene as the current one.
        platform::Scene::SetCurrent(&scene);
        platform::PrefabLoader loader(Registry(), nullptr);
        // The scene owns the rig from here on. The pointers taken below do not own anything and
        // are valid only as long as the scene keeps the nodes.
        level = scene.Add(loader.Build(RigDocument(), "Prefabs/Test/Rig.json"));
        snake = level->Find("Snake");
        head = snake->Find("Head");
        headComponent = head->GetComponent<game::SnakeHead>();
        skull = head->Find("Skull")->GetComponent<platform::MeshRenderer>();
        jaw = head->Find("Jaw")->GetComponent<platform::MeshRenderer>();
        bodyRenderer = snake->GetComponent<platform::MeshRenderer>();
        for (platform::MeshRenderer* r : {skull, jaw}) {
            // The order is the slot order: "face" is material 0 and "skin" is material 1, on both
            // renderers.
            r->SetSharedMaterials({NamedMaterial("face"), NamedMaterial("skin")});
        }
    }
    void TearDown() override {
        // Time is global, and a test may have chosen its own step, so it is cleared for whichever
        // test runs next.
        platform::Time::SetFixedStep(0.0f);
        // The scene is a member and is destroyed after TearDown; clearing the pointer first keeps
        // it from outliving the scene.
        platform::Scene::SetCurrent(nullptr);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // The clock moves before the scene, so components see the new time within the same
            // frame. The argument is 0 because the length comes from the fixed step. A count of 0
            // or less runs nothing.
            platform::Time::Advance(0.0f);
            scene.Frame();
        }
    }

    // `count` nodes in a line from the root's position back along -z, `spacing` apart.
    static game::SnakeNodeList StraightNodes(const glm::vec3& from, int count, float spacing) {
        game::SnakeNodeList nodes;
        for (int i = 0; i < count; ++i) {
            // Node 0 sits on `from` itself. From (1, 0, 2) with spacing 0.5, three nodes get z =
            // 2, 1.5 and 1; a count of 0 gives an empty list.
            auto n = std::make_shared<game::SnakeNode>(from - glm::vec3(0, 0, spacing * i));
            // Holds the distance along the line from node 0, not the gap to the neighbour: 0, 0.5
            // and 1 in the same example.
            n->NodeLength = spacing * static_cast<float>(i);
            nodes.push_back(n);
        }
        return nodes;
    }

    // Members of a derived fixture are destroyed before this one, so a view held there goes before
    // the nodes it works on.
    platform::Scene scene;
    platform::Node* level = nullptr;
    platform::Node* snake = nullptr;
    platform::Node* head = nullptr;
    game::SnakeHead* headComponent = nullptr;
    platform::MeshRenderer* skull = nullptr;
    platform::MeshRenderer* jaw = nullptr;
    platform::MeshRenderer* bodyRenderer = nullptr;
};

}  // namespace snakeview_tests
