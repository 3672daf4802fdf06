// The snake body's hot loops: the model's frame, the tube mesh build (against a plain memcpy
// of the same output bytes, the physical limit), the mesh as the view gets it and a whole body
// frame with physics parts.
#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <span>
#include <vector>

#include "platform/assets/JsonReader.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/render/Mesh.h"
#include "snake/body/GenerateMeshJob.h"
#include "snake/body/SnakeMeshBuilder.h"
#include "snake/body/SnakeModel.h"
#include "snake/body/SnakePhysics.h"

namespace {

constexpr int VERTICES_IN_NODE = 16;
constexpr int RING = VERTICES_IN_NODE + 1;

game::SnakeConfig BenchConfig() {
    const nlohmann::json j = {
        {"_nodeDistance", 0.3},
        {"_lengthForFirstLevel", 3},
        {"_maxLength", 400},
        {"_diameter", 0.8},
        {"_verticesInNode", VERTICES_IN_NODE},
        {"_bodyNodeScaleCurve",
         {{"keys", {{0, 0.9, 1.5, 1.5}, {0.1, 1.05, 0, 0}, {1, 0.35, -2, -2}}}}},
        {"_wigglingDampingCurve", {{"keys", {{0, 0, 0, 0}, {0.25, 1, 0, 0}, {1, 0.8, 0, 0}}}}},
        {"_wigglingFrequency", 1.0},
        {"_wigglingAmplitude", 0.01},
    };
    game::SnakeConfig config;
    platform::JsonReader::ReadRecord(j, config, platform::DataLocation{"bench", {}, {}});
    return config;
}

// Output of one build: positions, normals and UVs per vertex, plus the index list.
std::size_t MeshBytes(std::size_t nodes) {
    const std::size_t vertices = nodes * RING;
    return vertices * (2 * sizeof(glm::vec3) + sizeof(glm::vec2)) +
           game::GenerateMeshJob::TriangleIndexCount(nodes, RING) * sizeof(std::uint32_t);
}

// A snake of `nodes` nodes that has been running for a second.
struct RunningSnake {
    explicit RunningSnake(int nodes) : config(BenchConfig()), model(root, config) {
        model.Initialize();
        model.AddNodesFromEnd(nodes - static_cast<int>(model.Nodes().size()));
        for (int i = 0; i < 60; ++i)
            Frame();
    }
    void Frame() {
        root.SetLocalPosition(root.LocalPosition() + glm::vec3(0.002f, 0.0f, 0.15f));
        model.ApplyMovement(root.Position());
        model.Simulate(1.0f / 60.0f);
    }
    platform::Node root{"Snake"};
    game::SnakeConfig config;
    game::SnakeModel model;
};

void SizeArgs(benchmark::internal::Benchmark* b) {
    b->Arg(50)->Arg(300)->Arg(1000);
}

void BM_SnakeModelSimulate(benchmark::State& state) {
    RunningSnake snake(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        snake.Frame();
        benchmark::DoNotOptimize(snake.model.Nodes().back()->Position);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SnakeModelSimulate)->Apply(SizeArgs);

// One build as the job does it, on this thread: the node copies, then rings, UVs and indices.
// In steady running, as here, the node count and every node's length along the body stay the
// same from frame to frame, so the index list and the UVs the arrays hold are kept (the upload
// sends them from the same arrays) and only positions and normals are written; the bytes counted
// are still the whole mesh's, to compare with BM_MeshBytesMemcpy. `rewrite` forgets what was
// kept before every build, so each writes all of its bytes.
void MeshBuild(benchmark::State& state, bool rewrite) {
    RunningSnake snake(static_cast<int>(state.range(0)));
    game::SnakeMeshBuilder builder(VERTICES_IN_NODE, snake.config.UVRect(), snake.config.Diameter(),
                                   snake.config.DiameterMultiplier(), snake.root);
    game::GenerateMeshJob job;
    job.BaseNodeVertices = builder.NodeBaseVertices();
    job.UVMapX = builder.UVMapX();
    job.DiameterMultiplier = snake.config.DiameterMultiplier();
    job.TextureTilingPeriod = builder.TextureTilingPeriod();
    for (auto _ : state) {
        if (rewrite)
            job.ForgetKeptArrays();
        job.SetNodes(snake.model.Nodes());
        job.Execute();
        benchmark::DoNotOptimize(job.Vertices.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(MeshBytes(state.range(0))));
}

void BM_SnakeMeshBuild(benchmark::State& state) {
    MeshBuild(state, false);
}
BENCHMARK(BM_SnakeMeshBuild)->Apply(SizeArgs);

void BM_SnakeMeshBuildRewritten(benchmark::State& state) {
    MeshBuild(state, true);
}
BENCHMARK(BM_SnakeMeshBuildRewritten)->Apply(SizeArgs);

// The builder's whole cycle with nothing else to do meanwhile: schedule on a worker, wait for
// it at once, release. In a frame the wait is hidden behind the rest of the update step.
void BM_SnakeMeshBuildOnWorker(benchmark::State& state) {
    RunningSnake snake(static_cast<int>(state.range(0)));
    game::SnakeMeshBuilder builder(VERTICES_IN_NODE, snake.config.UVRect(), snake.config.Diameter(),
                                   snake.config.DiameterMultiplier(), snake.root);
    std::span<const glm::vec3> vertices;
    std::span<const glm::vec2> uv;
    std::span<const std::uint32_t> triangles;
    std::function<void()> release;
    for (auto _ : state) {
        builder.BuildMesh(snake.model.Nodes());
        builder.GetNewMesh(vertices, uv, triangles, release);
        benchmark::DoNotOptimize(vertices.data());
        release();
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(MeshBytes(state.range(0))));
}
BENCHMARK(BM_SnakeMeshBuildOnWorker)->Apply(SizeArgs)->UseRealTime();

// The whole body mesh as the view gets it, from the nodes to a mesh ready to upload, two ways:
// the builder's arrays copied into the mesh with its normals and bounds recalculated from the
// index list, and the build written straight into the mesh with its normals and bounds.
void BM_SnakeMeshCopiedIntoMesh(benchmark::State& state) {
    RunningSnake snake(static_cast<int>(state.range(0)));
    game::SnakeMeshBuilder builder(VERTICES_IN_NODE, snake.config.UVRect(), snake.config.Diameter(),
                                   snake.config.DiameterMultiplier(), snake.root);
    platform::Mesh mesh;
    std::span<const glm::vec3> vertices;
    std::span<const glm::vec2> uv;
    std::span<const std::uint32_t> triangles;
    std::function<void()> release;
    for (auto _ : state) {
        builder.BuildMesh(snake.model.Nodes());
        builder.GetNewMesh(vertices, uv, triangles, release);
        mesh.positions.assign(vertices.begin(), vertices.end());
        mesh.uvs.assign(uv.begin(), uv.end());
        mesh.Indices(0).assign(triangles.begin(), triangles.end());
        mesh.RecalculateNormals();
        mesh.RecalculateBounds();
        release();
        benchmark::DoNotOptimize(mesh.normals.data());
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(MeshBytes(state.range(0))));
}
BENCHMARK(BM_SnakeMeshCopiedIntoMesh)->Apply(SizeArgs)->UseRealTime();

void BM_SnakeMeshBuiltIntoMesh(benchmark::State& state) {
    RunningSnake snake(static_cast<int>(state.range(0)));
    game::SnakeMeshBuilder builder(VERTICES_IN_NODE, snake.config.UVRect(), snake.config.Diameter(),
                                   snake.config.DiameterMultiplier(), snake.root);
    platform::Mesh mesh;
    builder.SetTarget(&mesh);
    for (auto _ : state) {
        builder.BuildMesh(snake.model.Nodes());
        builder.CollectIntoTarget();
        benchmark::DoNotOptimize(mesh.normals.data());
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(MeshBytes(state.range(0))));
}
BENCHMARK(BM_SnakeMeshBuiltIntoMesh)->Apply(SizeArgs)->UseRealTime();

// The reference the builds are held to: a plain copy of `bytes`.
void CopyBytes(benchmark::State& state, std::size_t bytes) {
    std::vector<unsigned char> source(bytes, 7), target(bytes);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), bytes);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}

void BM_MeshBytesMemcpy(benchmark::State& state) {
    CopyBytes(state, MeshBytes(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_MeshBytesMemcpy)->Apply(SizeArgs);

// The vertex streams alone (positions, normals, UVs): what a build that keeps only the index
// list writes.
void BM_MeshVertexBytesMemcpy(benchmark::State& state) {
    CopyBytes(state, static_cast<std::size_t>(state.range(0)) * RING *
                         (2 * sizeof(glm::vec3) + sizeof(glm::vec2)));
}
BENCHMARK(BM_MeshVertexBytesMemcpy)->Apply(SizeArgs);

// One body frame as the controller runs it: model, physics parts (in a scene with physics),
// mesh build and collection.
void BM_SnakeBodyFrame(benchmark::State& state) {
    platform::Scene scene;
    platform::Node* root = scene.CreateNode("Snake");
    const game::SnakeConfig config = BenchConfig();
    game::SnakeModel model(*root, config);
    game::SnakePhysics physics(model, config, *root);
    model.OnNodesCountChanged.Subscribe([&](int n) { physics.Refresh(n); });
    model.Initialize();
    model.AddNodesFromEnd(static_cast<int>(state.range(0)) -
                          static_cast<int>(model.Nodes().size()));
    game::SnakeMeshBuilder builder(VERTICES_IN_NODE, config.UVRect(), config.Diameter(),
                                   config.DiameterMultiplier(), *root);
    std::span<const glm::vec3> vertices;
    std::span<const glm::vec2> uv;
    std::span<const std::uint32_t> triangles;
    std::function<void()> release;
    for (auto _ : state) {
        root->SetPosition(root->Position() + glm::vec3(0.002f, 0.0f, 0.15f));
        model.ApplyMovement(root->Position());
        model.Simulate(1.0f / 60.0f);
        physics.RefreshPartPositions();
        physics.RefreshCollidersScale();
        builder.BuildMesh(model.Nodes());
        builder.GetNewMesh(vertices, uv, triangles, release);
        benchmark::DoNotOptimize(vertices.data());
        release();
    }
}
BENCHMARK(BM_SnakeBodyFrame)->Apply(SizeArgs)->UseRealTime();

}  // namespace
