#pragma once
// Builds the body tube off the main thread: BuildMesh (update step) copies the nodes and starts
// the job, GetNewMesh (late update step) waits for it and hands its arrays out until the
// release callback is called. One build per collection; the arrays are reused from frame to
// frame and grow only when the body does.
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <span>
#include <vector>

#include "platform/jobs/JobHandle.h"
#include "snake/body/GenerateMeshJob.h"
#include "snake/body/SimpleRect.h"
#include "snake/body/SnakeNode.h"

namespace platform {
class JobSystem;
class Mesh;
class Node;
}  // namespace platform

namespace game {

class SnakeMeshBuilder {
public:
    // Bodies with fewer vertices than this are built on the collecting thread rather than on
    // a worker: below it, waking and waiting for a worker costs more than the build.
    static constexpr std::size_t WORKER_MIN_VERTICES = 8192;

    // diameter: the body's diameter at thickness 1 (it sets the texture period);
    // diameterMultiplier: the ring radius at thickness 1. Throws std::invalid_argument for
    // fewer than 1 vertex per node. Jobs run on the default pool unless one is given.
    SnakeMeshBuilder(int verticesInNode, const SimpleRect& uvRect, float diameter,
                     float diameterMultiplier, const platform::Node& snake,
                     platform::JobSystem* jobs = nullptr);
    // Disposes: waits for a running build.
    ~SnakeMeshBuilder();
    SnakeMeshBuilder(const SnakeMeshBuilder&) = delete;
    SnakeMeshBuilder& operator=(const SnakeMeshBuilder&) = delete;

    // Starts a build; an empty list or a disposed builder does nothing, so the last mesh stays.
    void BuildMesh(const SnakeNodeList& nodes);
    // Waits for the current build and hands out its arrays, valid until the next BuildMesh,
    // with a callback that releases them. False, with empty outputs and no callback, when
    // there is nothing to hand out or the builder is disposed.
    bool GetNewMesh(std::span<const glm::vec3>& vertices, std::span<const glm::vec2>& uv,
                    std::span<const std::uint32_t>& triangles, std::function<void()>& onCanDispose);
    // Builds write straight into this mesh's position, normal, UV and submesh-0 index arrays:
    // BuildMesh hands the arrays to the job (the mesh's are empty meanwhile) and the collection
    // hands them back, the same memory every frame, so nothing is copied or reallocated once
    // the body stops growing. Null goes back to the builder's own arrays.
    void SetTarget(platform::Mesh* mesh);
    // Room for a body of `nodes` nodes in the job's arrays and the target's (they trade places
    // every build), so a body growing up to that size in play never allocates.
    void ReserveNodes(std::size_t nodes);
    // The view's collection with a target: waits for the current build, gives the target its
    // arrays back with the bounds set and a new version, and releases the build. False, with
    // the target as it was, when there is nothing to hand out or the builder is disposed. A
    // failed build leaves the target empty and rethrows.
    bool CollectIntoTarget();
    // Waits for a running build, frees every array; later builds and collections do nothing.
    void Dispose();
    bool IsDisposed() const { return _isDisposed; }

    int RingSize() const { return static_cast<int>(_nodeBaseVertices.size()); }
    const std::vector<glm::vec3>& NodeBaseVertices() const { return _nodeBaseVertices; }
    const std::vector<float>& UVMapX() const { return _uvMapX; }
    float TextureTilingPeriod() const { return _textureTilingPeriod; }

private:
    void DisposeCurrentJobData();

    std::vector<glm::vec3> _nodeBaseVertices;
    float _diameterMultiplier;
    float _nodeCircleLength;
    std::vector<float> _uvMapX;
    float _textureTilingPeriod;
    const platform::Node& _snake;
    GenerateMeshJob _generateMeshJob;
    platform::JobHandle _generateMeshJobHandle;
    bool _isDisposed = false;
    // The current build's arrays are there to hand out (built and not yet released).
    bool _hasJobData = false;
    platform::JobSystem* _jobs;
    // Moves the target's arrays into the job (lend) or back (give back); idempotent.
    void LendTargetArrays();
    void GiveBackTargetArrays();

    platform::Mesh* _target = nullptr;
    // The job is holding the target's arrays.
    bool _targetLent = false;
};

}  // namespace game
