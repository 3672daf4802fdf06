// Re-sending a streamed mesh the size of a snake body (17 points a ring) to the GPU, as the
// renderer does each frame the body is rebuilt: the vertex streams and the index list from the
// mesh's arrays into the buffers, with its index list or, when only the vertices changed,
// without. Each iteration ends in glFinish, so the driver's copy counts.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/gl/GlMeshCache.h"
#include "platform/gl/OffscreenRenderer.h"
#include "platform/render/Mesh.h"

using namespace platform;

namespace {

constexpr std::size_t RING = 17;

// A tube of `rings` rings: positions, normals, UVs and the strip's index list.
void Tube(Mesh& mesh, std::size_t rings) {
    mesh.dynamic = true;
    const std::size_t n = rings * RING;
    mesh.positions.resize(n);
    mesh.normals.resize(n);
    mesh.uvs.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const float a = 6.2831855f * static_cast<float>(i % RING) / (RING - 1);
        const float z = -0.3f * static_cast<float>(i / RING);
        mesh.normals[i] = {std::sin(a), std::cos(a), 0.0f};
        mesh.positions[i] = glm::vec3(0.0f, 0.4f, z) + 0.4f * mesh.normals[i];
        mesh.uvs[i] = {static_cast<float>(i % RING) / (RING - 1), z};
    }
    auto& indices = mesh.Indices(0);
    indices.clear();
    for (std::uint32_t j = 0; j + RING + 1 < n; ++j) {
        const auto r = static_cast<std::uint32_t>(RING);
        indices.insert(indices.end(), {j, j + 1, j + r, j + 1, j + r + 1, j + r});
    }
}

// keepIndices: the body kept its node count, so the vertices alone changed.
void Upload(benchmark::State& state, bool keepIndices) {
    std::string error;
    auto target = gl::OffscreenRenderer::Create(64, 64, &error);
    if (!target) {
        state.SkipWithError(("no offscreen GLES 3 context: " + error).c_str());
        return;
    }
    Mesh mesh;
    Tube(mesh, static_cast<std::size_t>(state.range(0)));
    gl::GlMeshCache cache;
    std::uint64_t frame = 0;
    cache.Get(mesh, frame++);  // warm: buffers sized
    for (auto _ : state) {
        if (keepIndices)
            mesh.MarkVerticesDirty();
        else
            mesh.MarkDirty();
        benchmark::DoNotOptimize(cache.Get(mesh, frame++).vbo);
        glFinish();
    }
    const std::size_t bytes = mesh.positions.size() * (2 * sizeof(glm::vec3) + sizeof(glm::vec2)) +
                              mesh.Indices(0).size() * sizeof(std::uint32_t);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}

void BM_StreamedMeshUpload(benchmark::State& state) {
    Upload(state, false);
}
BENCHMARK(BM_StreamedMeshUpload)->Arg(50)->Arg(300)->Arg(1000);

// Counted with the index list's bytes too, as BM_StreamedMeshUpload, for the comparison.
void BM_StreamedMeshVerticesUpload(benchmark::State& state) {
    Upload(state, true);
}
BENCHMARK(BM_StreamedMeshVerticesUpload)->Arg(50)->Arg(300)->Arg(1000);

}  // namespace
