// The renderer-agnostic per-frame costs: building and sorting a camera's draw list, and
// rebuilding a streamed mesh the way a snake body or a particle system does every frame.
#include <benchmark/benchmark.h>

#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshPrimitives.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderWorld.h"

using namespace platform;

namespace {

void BM_BuildDrawList(benchmark::State& state) {
    Scene scene;
    auto* camera = scene.CreateNode("Camera")->AddComponent<Camera>();
    camera->GetNode().SetPosition({0, 8, -10});
    camera->GetNode().SetEulerAngles({25, 0, 0});
    auto opaque = std::make_shared<Material>("lit");
    auto glass = std::make_shared<Material>("transparent");
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        Node* n = scene.CreateNode("Item");
        // Seven columns, x from -3 to 3, by 97 rows in z. As 7 and 97 share no factor, a spot
        // repeats only after 679 items: 200 items all stand apart, while 2000 put up to three
        // boxes in one place.
        n->SetPosition({static_cast<float>(i % 7) - 3.0f, 0.5f, static_cast<float>(i % 97)});
        n->AddComponent<MeshFilter>()->shape.primitive = PrimitiveType::Box;
        // Items 0, 5, 10 and so on get glass, so 200 items split into 40 glass and 160 opaque, all
        // sharing two material objects.
        n->AddComponent<MeshRenderer>()->SetSharedMaterial(i % 5 == 0 ? glass : opaque);
    }
    RenderWorld& world = scene.Module<RenderWorld>();
    DrawList list;
    world.BuildDrawList(*camera, list);  // warm: meshes built, list capacity reached
    for (auto _ : state) {
        world.BuildDrawList(*camera, list);
        benchmark::DoNotOptimize(list.items.data());
    }
    // Counts the nodes created, whatever number of entries the list ends up with.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_BuildDrawList)->Arg(200)->Arg(2000);

void BM_RebuildStreamedMesh(benchmark::State& state) {
    // Kept outside the loop so each rebuild works on the same mesh object.
    Mesh mesh;
    mesh.dynamic = true;
    const int segments = static_cast<int>(state.range(0));
    for (auto _ : state) {
        MeshPrimitives::Capsule(mesh, 0.5f, 20.0f, 12, segments);
        mesh.RecalculateNormals();
        benchmark::DoNotOptimize(mesh.positions.data());
    }
    // Every pass builds the same shape, so the last build's vertex count holds for all; the rate
    // is vertices per second.
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(mesh.positions.size()));
}
BENCHMARK(BM_RebuildStreamedMesh)->Arg(16)->Arg(128);

}  // namespace
