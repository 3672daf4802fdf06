// Frame time of the sample prefab (Prefabs/Samples/Showcase: lit and fogged scene, water,
// glass, a particle burst, the snake tube, the HUD) drawn offscreen at the window's 540×960
// by the GLES renderer, here on Mesa's software rasteriser. Each iteration ends in glFinish,
// so the GPU's work is counted.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/EngineComponents.h"
#include "platform/assets/Assets.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/gl/OffscreenRenderer.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/MaterialLibrary.h"

using namespace platform;

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// The sample as coilview shows it: loaded, then run for the frames before its screenshot.
class Showcase {
public:
    Showcase() : _assets(COILRUN_ASSET_DIR), _materials(_assets), _scene("Showcase") {
        RegisterEngineComponents(_assets.Components());
        MaterialLibrary::SetCurrent(&_materials);
        Scene::SetCurrent(&_scene);
        _scene.Instantiate(_assets.LoadPrefab("Prefabs/Samples/Showcase"));
        Time::Reset();
        Time::SetFixedStep(1.0f / 60.0f);
        for (int i = 0; i < 30; ++i)
            Frame();
        _burst = _scene.FindAll<ParticleSystem>().at(0);
    }
    ~Showcase() {
        Time::SetFixedStep(0.0f);
        MaterialLibrary::SetCurrent(nullptr);
        Scene::SetCurrent(nullptr);
    }
    void Frame() {
        Time::Advance(0.0f);
        _scene.Frame();
    }
    // Keeps particles in the picture: the burst plays again once it has died out.
    void KeepBursting() {
        if (_burst->IsFinished())
            _burst->Play();
    }
    Scene& GetScene() { return _scene; }

private:
    Assets _assets;
    MaterialLibrary _materials;
    Scene _scene;
    ParticleSystem* _burst = nullptr;
};

std::unique_ptr<gl::OffscreenRenderer> Target(benchmark::State& state) {
    std::string error;
    auto target = gl::OffscreenRenderer::Create(kWidth, kHeight, &error);
    if (!target)
        state.SkipWithError(("no offscreen GLES 3 context: " + error).c_str());
    return target;
}

// Drawing one frame, the scene standing still.
void BM_ShowcaseRender(benchmark::State& state) {
    Showcase showcase;
    auto target = Target(state);
    if (!target)
        return;
    target->Render(showcase.GetScene());  // warm: meshes uploaded, glyphs rasterised
    for (auto _ : state)
        target->Render(showcase.GetScene());
    state.counters["triangles"] = static_cast<double>(target->Renderer().LastFrame().triangles);
    state.counters["drawCalls"] = target->Renderer().LastFrame().drawCalls;
}
BENCHMARK(BM_ShowcaseRender)->Unit(benchmark::kMillisecond);

// A whole frame as the game runs it: the scene's frame (particles, water time), then the draw.
void BM_ShowcaseFrameAndRender(benchmark::State& state) {
    Showcase showcase;
    auto target = Target(state);
    if (!target)
        return;
    target->Render(showcase.GetScene());
    for (auto _ : state) {
        showcase.KeepBursting();
        showcase.Frame();
        target->Render(showcase.GetScene());
    }
}
BENCHMARK(BM_ShowcaseFrameAndRender)->Unit(benchmark::kMillisecond);

}  // namespace
