// The cost of a particle system per frame: simulating its pool and rebuilding its
// camera-facing quads.
#include <benchmark/benchmark.h>

#include "platform/core/Scene.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Camera.h"

using namespace platform;

namespace {

void BM_ParticleSimulateAndBuild(benchmark::State& state) {
    Scene scene;
    auto* camera = scene.CreateNode("Camera")->AddComponent<Camera>();
    auto* ps = scene.CreateNode("Fx")->AddComponent<ParticleSystem>();
    const int count = static_cast<int>(state.range(0));
    ps->MaxParticles = count;
    ps->StartLifetime = {1e6f, 1e6f};  // a full pool throughout
    ps->GravityModifier = 1.0f;
    ps->SizeOverLifetime = Curve::Linear(0, 1, 1, 0);
    ps->Stop(false, true);
    ps->Emit(count);
    for (auto _ : state) {
        ps->Simulate(1.0f / 60.0f);
        ps->BuildMesh(camera);
        benchmark::DoNotOptimize(ps->GetMesh().get());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ParticleSimulateAndBuild)->Arg(100)->Arg(2000);

}  // namespace
