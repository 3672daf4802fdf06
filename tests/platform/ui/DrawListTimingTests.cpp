// The UI's draw list is what the UI looks like when the renderer starts, wherever the
// platform calls the renderer from.
#include <gtest/gtest.h>

#include "platform/core/Node.h"
#include "platform/core/Routine.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/RenderWorld.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UISystem.h"

namespace platform::test {
namespace {

Routine DestroyAtEndOfFrame(Scene* scene, Node* node) {
    co_await EndOfFrame{};
    scene->Destroy(node);
}

enum class DrawnFrom {
    RenderStage,  // a render-stage handler subscribed before the UI existed (the viewer)
    AfterFrame,   // once Scene::Frame has returned (the game)
};

struct TimingCase {
    const char* name;
    DrawnFrom from;
};

void PrintTo(const TimingCase& c, std::ostream* os) {
    *os << c.name;
}

class DrawListTiming : public ::testing::TestWithParam<TimingCase> {
protected:
    void SetUp() override {
        Time::Reset();
        Time::SetFixedStep(1.0f / 60.0f);
        if (GetParam().from == DrawnFrom::RenderStage)
            scene.OnRenderStage.Subscribe([this] { Draw(); });
        Node* canvas = scene.CreateNode("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<RectTransform>();
        kept = AddImage("Kept", canvas);
        dropped = AddImage("Dropped", canvas);
    }
    void TearDown() override { Time::SetFixedStep(0.0f); }

    Node* AddImage(const char* name, Node* canvas) {
        Node* n = scene.CreateNode(name, canvas);
        n->AddComponent<RectTransform>();
        n->AddComponent<UIImage>();
        return n;
    }
    // The vertices the renderer had to draw, read as it returns.
    void Draw() {
        renderer.Render(scene, RenderTarget{540, 960});
        drawnVertices = scene.Module<UISystem>().DrawList().vertices.size();
    }
    void Frame() {
        Time::Advance(0.0f);
        scene.Frame();
        if (GetParam().from == DrawnFrom::AfterFrame)
            Draw();
    }

    Scene scene;
    NullRenderer renderer;
    Node* kept = nullptr;
    Node* dropped = nullptr;
    std::size_t drawnVertices = 0;
};

TEST_P(DrawListTiming, RendererDrawsTheUIAsItIsWhenItStarts) {
    Frame();
    EXPECT_EQ(drawnVertices, 8u) << "both images";

    // Hidden before the frame: gone from this frame's picture.
    dropped->SetActive(false);
    Frame();
    EXPECT_EQ(drawnVertices, 4u);

    // Destroyed after the render stage: a renderer running after the frame must not see it
    // (a list built in the render stage would still point at the dead image); one inside the
    // render stage drew it while it was alive and drops it next frame.
    dropped->SetActive(true);
    Frame();
    ASSERT_EQ(drawnVertices, 8u);
    scene.Routines().Start(DestroyAtEndOfFrame(&scene, dropped), this);
    Frame();
    EXPECT_EQ(drawnVertices, GetParam().from == DrawnFrom::AfterFrame ? 4u : 8u);
    Frame();
    EXPECT_EQ(drawnVertices, 4u);
    EXPECT_EQ(scene.Find("Canvas/Kept"), kept);
}

INSTANTIATE_TEST_SUITE_P(Platforms, DrawListTiming,
                         ::testing::Values(TimingCase{"RenderStage", DrawnFrom::RenderStage},
                                           TimingCase{"AfterFrame", DrawnFrom::AfterFrame}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace platform::test
