// A body at rest is not simulated again until something about it changes: whatever changes it
// (an outside write to any node field, the settings, the time step, the head), the next
// Simulate must give exactly what a model that never rests gives.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SnakeTestSupport.h"
#include "platform/core/Node.h"
#include "snake/body/INodePositionEffect.h"
#include "snake/body/SnakeModel.h"

using namespace game;

namespace {

// Leaves every node where it is: only the PreviousPositionZ bookkeeping of the default pass.
class StillEffect final : public INodePositionEffect {
public:
    glm::vec3 GetNodePosition(float, const glm::vec3& nodePosition, float, float) override {
        return nodePosition;
    }
    bool IsActive() const override { return true; }
    void SetIsActive(bool) override {}
};

struct Body {
    Body(const SnakeConfig& config, int stillEffects) : model(root, config) {
        root.SetLocalPosition({1.0f, 0.0f, 4.0f});
        model.Initialize();
        for (int i = 0; i < stillEffects; ++i)
            model.AddNodesPositionEffect(std::make_shared<StillEffect>());
    }
    platform::Node root{"Snake"};
    SnakeModel model;
};

}  // namespace

TEST(BodyRest, EveryChangeToARestingBodyIsSimulatedAsWithoutRest) {
    const SnakeConfig config = snake_tests::MakeConfig(
        // 24 nodes: the body is compared a few nodes at a time, and a change deep in it counts.
        {{"_lengthForFirstLevel", 12},
         {"_wigglingAmplitude", 0.2},
         {"_bodyNodeScaleCurve", snake_tests::LinearCurve(0, 1.5f, 1, 0.5f)}});
    // The wiggle and three still effects: a body that may rest. One more still effect is past
    // what a resting body is recorded with: a reference that is simulated every time.
    Body resting(config, 3);
    Body reference(config, 4);

    struct Step {
        const char* what;
        std::function<void(SnakeModel&)> change;
        float deltaTime;
        int frames;
    };
    const Step steps[] = {
        {"settling", [](SnakeModel&) {}, 1.0f / 60.0f, 30},
        {"a body node's direction",
         [](SnakeModel& m) {
             m.Nodes()[4]->Direction = {1, 2, 3};
         },
         1.0f / 60.0f, 3},
        {"a node pushed sideways", [](SnakeModel& m) { m.Nodes()[7]->Position.x += 0.3f; },
         1.0f / 60.0f, 5},
        {"a node's length", [](SnakeModel& m) { m.Nodes()[2]->NodeLength = 9.0f; }, 1.0f / 60.0f,
         3},
        {"a node's thickness", [](SnakeModel& m) { m.Nodes()[3]->NodeScale = 3.0f; }, 1.0f / 60.0f,
         4},
        {"a node's bulge scale", [](SnakeModel& m) { m.Nodes()[5]->EffectNodeScale = 2.0f; },
         1.0f / 60.0f, 3},
        {"a shortened link", [](SnakeModel& m) { m.Nodes()[6]->DistanceScale = 0.5f; },
         1.0f / 60.0f, 5},
        {"the wiggle's memory of z", [](SnakeModel& m) { m.Nodes()[8]->PreviousPositionZ = -7.0f; },
         1.0f / 60.0f, 3},
        {"the tail's bulge scale", [](SnakeModel& m) { m.Nodes().back()->EffectNodeScale = 2.5f; },
         1.0f / 60.0f, 3},
        {"a node midway down the body",
         [](SnakeModel& m) { m.Nodes()[m.Nodes().size() / 2 + 1]->Position.y -= 0.2f; },
         1.0f / 60.0f, 3},
        {"the width factor", [](SnakeModel& m) { m.SetNodeScaleMultiplier(0.4f); }, 1.0f / 60.0f,
         40},
        {"no time passing", [](SnakeModel& m) { m.SetNodeScaleMultiplier(-0.3f); }, 0.0f, 5},
        {"time passing again", [](SnakeModel&) {}, 1.0f / 60.0f, 70},
        {"the wiggle switched off", [](SnakeModel& m) { m.SetActivePositionEffects(false); },
         1.0f / 60.0f, 3},
        {"the head running",
         [](SnakeModel& m) {
             m.SetActivePositionEffects(true);
             m.ApplyMovement(m.Nodes()[0]->Position + glm::vec3(0.05f, 0.0f, 0.2f));
         },
         1.0f / 60.0f, 1},
        {"the head stopped", [](SnakeModel&) {}, 1.0f / 60.0f, 30},
        {"nodes added at the tail", [](SnakeModel& m) { m.AddNodesFromEnd(3); }, 1.0f / 60.0f, 30},
        {"nodes cut from the tail", [](SnakeModel& m) { m.RemoveNodesFromTheEnd(5); }, 1.0f / 60.0f,
         30},
        {"growth pending", [](SnakeModel& m) { m.AddNodes(true, 2, false); }, 0.25f, 12},
    };
    auto sameBits = [](const SnakeModel& a, const SnakeModel& b) {
        const float la = a.Length();
        const float lb = b.Length();
        if (a.Nodes().size() != b.Nodes().size() || std::memcmp(&la, &lb, sizeof(float)) != 0)
            return false;
        for (std::size_t i = 0; i < a.Nodes().size(); ++i) {
            if (std::memcmp(a.Nodes()[i].get(), b.Nodes()[i].get(), sizeof(SnakeNode)) != 0)
                return false;
        }
        return true;
    };
    for (const Step& step : steps) {
        step.change(resting.model);
        step.change(reference.model);
        for (int f = 0; f < step.frames; ++f) {
            resting.model.Simulate(step.deltaTime);
            reference.model.Simulate(step.deltaTime);
            ASSERT_TRUE(sameBits(resting.model, reference.model))
                << "after " << step.what << ", frame " << f;
        }
    }
}
