// The UI's per-frame cost: laying out and drawing a screen of panels (images and labels)
// into the overlay draw list, and routing a pointer press through it.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include "platform/core/Scene.h"
#include "platform/render/RenderWorld.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/UIText.h"

using namespace platform;

namespace {

// A menu-sized screen: `rows` rows, each a background, an icon, a button and two labels.
Scene& BuildScreen(Scene& scene, int rows) {
    scene.Module<RenderWorld>().SetScreenSize(540, 960);
    Node* root = scene.CreateNode("UI");
    root->AddComponent<Canvas>();
    root->AddComponent<RectTransform>();
    for (int i = 0; i < rows; ++i) {
        Node* row = scene.CreateNode(fmt::format("Row{}", i), root);
        auto* rt = row->AddComponent<RectTransform>();
        // Anchored along the parent's top edge from side to side, so the size delta below makes
        // the row 40 narrower than its parent and 140 high.
        rt->SetAnchors({0, 1}, {1, 1});
        rt->SetPivot({0.5f, 1});
        // Rows start 150 apart and are 140 high, which leaves a gap of 10. In the 30-row run the
        // last one sits at -4350, far beyond a height of 960.
        rt->SetAnchoredPosition({0, -150.0f * static_cast<float>(i)});
        rt->SetSizeDelta({-40, 140});
        row->AddComponent<UIImage>()->Color = {0.1f, 0.1f, 0.2f, 0.8f};
        Node* icon = scene.CreateNode("Icon", row);
        icon->AddComponent<RectTransform>()->SetSizeDelta({100, 100});
        auto* fill = icon->AddComponent<UIImage>();
        fill->Type = ImageType::Filled;
        fill->Method = FillMethod::Radial360;
        // The amount repeats every ten rows, from 0.3 at row 0 to 0.75 at row 9, so the radial
        // images are partly filled at varying angles and never empty or full.
        fill->SetFillAmount(0.3f + 0.05f * static_cast<float>(i % 10));
        Node* button = scene.CreateNode("Button", row);
        button->AddComponent<RectTransform>()->SetSizeDelta({200, 90});
        button->AddComponent<UIImage>();
        button->AddComponent<UIButton>();
        // The first label hangs on the row and the second on the button. Row 3, for example, shows
        // "关卡 4" and "+450", so both Chinese and Latin glyphs are needed.
        for (int k = 0; k < 2; ++k) {
            Node* label = scene.CreateNode("Label", k == 0 ? row : button);
            label->AddComponent<RectTransform>()->Stretch();
            label->AddComponent<UIText>()->SetText(k == 0 ? fmt::format("关卡 {}", i + 1)
                                                          : fmt::format("+{}", 150 * i));
        }
    }
    return scene;
}

void BM_UIBuildDrawList(benchmark::State& state) {
    Scene scene;
    BuildScreen(scene, static_cast<int>(state.range(0)));
    UISystem& ui = scene.Module<UISystem>();
    ui.BuildDrawList();  // warm: glyphs rasterised, buffers grown
    for (auto _ : state) {
        const DrawList2D& list = ui.BuildDrawList();
        benchmark::DoNotOptimize(list.vertices.data());
    }
    // The rate is in vertices. It takes the size of the last list for every iteration, which holds
    // because nothing changes the scene between builds.
    state.SetItemsProcessed(state.iterations() *
                            static_cast<long long>(ui.DrawList().vertices.size()));
}
// A row is five nodes, so with the root these runs cover 31 and 151 nodes.
BENCHMARK(BM_UIBuildDrawList)->Arg(6)->Arg(30);

void BM_UIPointerPress(benchmark::State& state) {
    Scene scene;
    BuildScreen(scene, 12);
    UISystem& ui = scene.Module<UISystem>();
    // Built once outside the timed loop, so the first press does not meet a screen that was never
    // laid out.
    ui.BuildDrawList();
    for (auto _ : state) {
        // Each iteration times two calls, a press and its release at the same point, so the next
        // one starts with the pointer up again. Both results are stored before they are combined,
        // so the && cannot skip the second call.
        bool a = ui.HandlePointer({PointerPhase::Down, {270, 300}, 0});
        bool b = ui.HandlePointer({PointerPhase::Up, {270, 300}, 0});
        benchmark::DoNotOptimize(a && b);
    }
}
BENCHMARK(BM_UIPointerPress);

}  // namespace
