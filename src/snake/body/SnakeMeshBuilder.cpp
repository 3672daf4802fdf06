#include "snake/body/SnakeMeshBuilder.h"

#include <fmt/format.h>

#include <cmath>
#include <exception>
#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/jobs/JobSystem.h"
#include "platform/render/Mesh.h"

namespace game {

namespace {
constexpr float TWO_PI = 6.2831855f;
constexpr float HALF_PI = 1.5707964f;
}  // namespace

SnakeMeshBuilder::SnakeMeshBuilder(int verticesInNode, const SimpleRect& uvRect, float diameter,
                                   float diameterMultiplier, const platform::Node& snake,
                                   platform::JobSystem* jobs)
    : _diameterMultiplier(diameterMultiplier),
      _nodeCircleLength(diameter * TWO_PI * 0.5f),
      _snake(snake),
      _jobs(jobs != nullptr ? jobs : &platform::JobSystem::Default()) {
    if (verticesInNode < 1) {
        throw std::invalid_argument(
            fmt::format("a snake mesh needs at least 1 vertex per node, got {}", verticesInNode));
    }
    // A circle of radius 1 around (0, 1, 0): point 0 on the left, the lowest point at the
    // origin, so the tube rests on the node instead of being centred on it.
    const int v = verticesInNode;
    const int r = v + 1;
    _nodeBaseVertices.resize(static_cast<std::size_t>(r));
    for (int i = 0; i < v; ++i) {
        const float theta = (TWO_PI / static_cast<float>(v)) * static_cast<float>(i) - HALF_PI;
        _nodeBaseVertices[static_cast<std::size_t>(i)] =
            glm::vec3(std::sin(theta), std::cos(theta) + 1.0f, 0.0f);
    }
    _nodeBaseVertices[static_cast<std::size_t>(v)] = _nodeBaseVertices[0];

    _uvMapX = uvRect.GetMapXArray(r, 1.0f / static_cast<float>(r - 1));
    // The texture keeps its aspect ratio on a tube of thickness 1.
    _textureTilingPeriod = _nodeCircleLength / uvRect.Ratio();

    _generateMeshJob.BaseNodeVertices = _nodeBaseVertices;
    _generateMeshJob.UVMapX = _uvMapX;
}

SnakeMeshBuilder::~SnakeMeshBuilder() {
    try {
        Dispose();
    } catch (const std::exception& e) {
        platform::Log::Warning("snake mesh build failed while its builder was disposed: {}",
                               e.what());
    }
}

void SnakeMeshBuilder::BuildMesh(const SnakeNodeList& nodes) {
    if (_isDisposed || nodes.empty())
        return;
    // A build nobody collected may still be running on the arrays about to be refilled.
    _generateMeshJobHandle.Complete();

    LendTargetArrays();
    GenerateMeshJob& job = _generateMeshJob;
    job.WorldToLocalMatrix = _snake.WorldToLocal();
    job.DiameterMultiplier = _diameterMultiplier;
    job.TextureTilingPeriod = _textureTilingPeriod;
    job.SetNodes(nodes);
    _hasJobData = true;
    // A body of a few hundred nodes builds in a few microseconds, less than waking a worker
    // and waiting for it would cost: such a build runs when it is collected, on this thread.
    const bool worthAWorker = job.Vertices.size() >= WORKER_MIN_VERTICES;
    _generateMeshJobHandle = worthAWorker ? _jobs->Schedule(job) : _jobs->ScheduleDeferred(job);
}

bool SnakeMeshBuilder::GetNewMesh(std::span<const glm::vec3>& vertices,
                                  std::span<const glm::vec2>& uv,
                                  std::span<const std::uint32_t>& triangles,
                                  std::function<void()>& onCanDispose) {
    vertices = {};
    uv = {};
    triangles = {};
    onCanDispose = nullptr;
    if (_isDisposed)
        return false;
    try {
        _generateMeshJobHandle.Complete();
    } catch (...) {
        // A failed build has nothing worth showing.
        _hasJobData = false;
        throw;
    }
    if (!_hasJobData)
        return false;
    vertices = _generateMeshJob.Vertices;
    uv = _generateMeshJob.UVs;
    triangles = _generateMeshJob.Triangles;
    onCanDispose = [this] { DisposeCurrentJobData(); };
    return true;
}

void SnakeMeshBuilder::SetTarget(platform::Mesh* mesh) {
    _generateMeshJobHandle.Complete();
    GiveBackTargetArrays();
    _target = mesh;
    // The index list and UVs in the arrays the job will write are no longer the ones it last
    // wrote.
    _generateMeshJob.ForgetKeptArrays();
}

void SnakeMeshBuilder::ReserveNodes(std::size_t nodes) {
    _generateMeshJob.Reserve(nodes);
    if (_target == nullptr || _targetLent)
        return;
    const std::size_t r = _nodeBaseVertices.size();
    _target->positions.reserve(nodes * r);
    _target->normals.reserve(nodes * r);
    _target->uvs.reserve(nodes * r);
    _target->Indices(0).reserve(GenerateMeshJob::TriangleIndexCount(nodes, r));
}

void SnakeMeshBuilder::LendTargetArrays() {
    if (_target == nullptr || _targetLent)
        return;
    GenerateMeshJob& job = _generateMeshJob;
    job.Vertices.swap(_target->positions);
    job.Normals.swap(_target->normals);
    job.UVs.swap(_target->uvs);
    job.Triangles.swap(_target->Indices(0));
    _targetLent = true;
}

void SnakeMeshBuilder::GiveBackTargetArrays() {
    if (_target == nullptr || !_targetLent)
        return;
    GenerateMeshJob& job = _generateMeshJob;
    job.Vertices.swap(_target->positions);
    job.Normals.swap(_target->normals);
    job.UVs.swap(_target->uvs);
    job.Triangles.swap(_target->Indices(0));
    _targetLent = false;
}

bool SnakeMeshBuilder::CollectIntoTarget() {
    if (_isDisposed || _target == nullptr)
        return false;
    try {
        _generateMeshJobHandle.Complete();
    } catch (...) {
        _hasJobData = false;
        GiveBackTargetArrays();
        _target->Clear();
        _generateMeshJob.ForgetKeptArrays();
        throw;
    }
    if (!_hasJobData)
        return false;
    GiveBackTargetArrays();
    _target->SetBounds({_generateMeshJob.BoundsMin, _generateMeshJob.BoundsMax});
    // The index list the renderer has is still right unless the build rewrote it.
    if (_generateMeshJob.TrianglesWritten)
        _target->MarkDirty();
    else
        _target->MarkVerticesDirty();
    DisposeCurrentJobData();
    return true;
}

void SnakeMeshBuilder::DisposeCurrentJobData() {
    _hasJobData = false;
    GiveBackTargetArrays();
}

void SnakeMeshBuilder::Dispose() {
    if (_isDisposed)
        return;
    _isDisposed = true;
    _hasJobData = false;
    // The arrays go even when the last build failed; its error is reported afterwards.
    std::exception_ptr failure;
    try {
        _generateMeshJobHandle.Complete();
    } catch (...) {
        failure = std::current_exception();
    }
    GiveBackTargetArrays();
    _generateMeshJob.Dispose();
    _generateMeshJob.BaseNodeVertices = {};
    _generateMeshJob.UVMapX = {};
    std::vector<glm::vec3>().swap(_nodeBaseVertices);
    std::vector<float>().swap(_uvMapX);
    if (failure)
        std::rethrow_exception(failure);
}

}  // namespace game
