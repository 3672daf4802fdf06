#pragma once
// The body tube for one frame, built on a worker: one ring of r = verticesInNode + 1 points per
// node (the last point repeats the first to close the texture seam), a triangle strip through
// the rings and a flat cap on the tail, with its smooth normals and bounds. It reads only its own
// copies and writes only its outputs, which keep their capacity from frame to frame.
#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <vector>

#include "platform/jobs/IJob.h"
#include "snake/body/SnakeNode.h"

namespace game {

struct GenerateMeshJob final : platform::IJob {
    // Value copies of the nodes, head first.
    std::vector<SnakeNodeStruct> Nodes;
    // The builder's ring template and u coordinates, shared and read only.
    std::span<const glm::vec3> BaseNodeVertices;
    std::span<const float> UVMapX;
    glm::mat4 WorldToLocalMatrix{1.0f};
    float DiameterMultiplier = 1.0f;
    float TextureTilingPeriod = 1.0f;
    std::vector<glm::vec3> Vertices;
    std::vector<std::uint32_t> Triangles;
    std::vector<glm::vec2> UVs;
    // Smooth normals of the strip and the cap, exactly as the mesh's own recalculation from the
    // index list gives them (the same triangles summed in the same order), and the vertices'
    // bounds: the collecting thread has nothing left to compute.
    std::vector<glm::vec3> Normals;
    glm::vec3 BoundsMin{0.0f};
    glm::vec3 BoundsMax{0.0f};

    // Strip and tail cap for n rings of r points: 6 × (n·r − r − 1) + 3 × (r − 3) indices, the
    // strip counting 0 for a single ring and the cap only when r > 3.
    static std::size_t TriangleIndexCount(std::size_t nodeCount, std::size_t ringSize);

    // Copies the nodes (refreshing each node's cached record) and sizes the outputs; memory
    // grows only past the largest body built so far.
    void SetNodes(const SnakeNodeList& nodes);
    // Sizes the outputs for Nodes, as SetNodes does.
    void PrepareOutputs();
    // Room for a body of `nodes` nodes in every array, so building one up to that size never
    // allocates (the ring template must be set).
    void Reserve(std::size_t nodes);
    void Execute() override;
    // Frees every buffer.
    void Dispose();
    // The next build rewrites the index list even if the node count and the ring are the same:
    // Triangles was given other memory.
    void ForgetTriangles() {
        _trianglesNodes = 0;
        _trianglesRing = 0;
    }

    void GenerateVerticesAndUVs();
    glm::vec2 GenerateVertexUV(float nodeLength, int vertexNodeIndex) const {
        return {UVMapX[static_cast<std::size_t>(vertexNodeIndex)],
                1.0f - nodeLength / TextureTilingPeriod};
    }
    void CreateTriangles();
    // Normals and bounds in one pass over the rings' quads: a vertex is final, and normalised,
    // as soon as the quad it starts has been added.
    void GenerateNormalsAndBounds();

private:
    // The template spread out to match the output floats: x, y, z of point i at 3i, 3i+1, 3i+2
    // in each of the three arrays, so a ring is a plain vector loop. Rebuilt when the template
    // changes (on the main thread, in PrepareOutputs).
    void ExpandTemplate();
    std::vector<float> _ringX, _ringY, _ringZ;
    // The index list depends only on the node count and the ring size: it is written when
    // either changes and stays as it is otherwise.
    std::size_t _trianglesNodes = 0;
    std::size_t _trianglesRing = 0;
    // Every template point lies in the cross-section plane (the builder's always do).
    bool _ringFlat = true;
    // u and v of point i at 2i and 2i+1: (u, 0) plus (0, 1) scaled by the ring's v.
    std::vector<float> _uvBase, _uvMask;
    // The strip's two faces per quad, kept for the vertices that still need them.
    std::vector<glm::vec3> _faceA, _faceB;
    const glm::vec3* _expandedFrom = nullptr;
    std::size_t _expandedSize = 0;
};

}  // namespace game
