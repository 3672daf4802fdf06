#pragma once
// The body tube for one frame, built on a worker: one ring of r = verticesInNode + 1 points per
// node (the last point repeats the first to close the texture seam), a triangle strip through
// the rings and a flat cap on the tail, with its smooth normals and bounds. It reads only its own
// copies of the nodes and writes only its outputs, which keep their capacity from frame to frame.
// Positions, normals, UVs and bounds come out of one pass over the rings: a ring's normals are its
// radial directions, tilted along the body where the tube thickens or thins, known as soon as the
// ring is placed; only the tail ring, which shares its points with the flat cap, sums its faces.
#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <vector>

#include "platform/jobs/IJob.h"
#include "snake/body/SnakeNode.h"
#include "snake/body/TubeRings.h"

namespace game {

struct GenerateMeshJob final : platform::IJob {
    // The builder's ring template and u coordinates, shared and read only.
    std::span<const glm::vec3> BaseNodeVertices;
    std::span<const float> UVMapX;
    glm::mat4 WorldToLocalMatrix{1.0f};
    float DiameterMultiplier = 1.0f;
    float TextureTilingPeriod = 1.0f;
    std::vector<glm::vec3> Vertices;
    std::vector<std::uint32_t> Triangles;
    std::vector<glm::vec2> UVs;
    // Unit normals of the tube's surface and the vertices' bounds: the collecting thread has
    // nothing left to compute.
    std::vector<glm::vec3> Normals;
    glm::vec3 BoundsMin{0.0f};
    glm::vec3 BoundsMax{0.0f};
    // The last Execute wrote Triangles (it keeps the list when the node count and the ring are
    // the same as the build before).
    bool TrianglesWritten = false;
    // The ring kernel Execute runs: the fastest for this ring and processor, or the plain one
    // that takes any ring the same way. Every kernel writes the same floats.
    enum class RingKernel { Best, Plain };
    RingKernel Kernel = RingKernel::Best;
    // The last Execute wrote UVs (it keeps them when the node count, the ring, every node's
    // length along the body and the texture period are the same as the build before).
    bool UVsWritten = false;

    // Strip and tail cap for n rings of r points: 6 × (n·r − r − 1) + 3 × (r − 3) indices, the
    // strip counting 0 for a single ring and the cap only when r > 3.
    static std::size_t TriangleIndexCount(std::size_t nodeCount, std::size_t ringSize);

    // Copies the nodes and sizes the outputs; memory
    // grows only past the largest body built so far.
    void SetNodes(const SnakeNodeList& nodes);
    std::size_t NodeCount() const { return _nodeCount; }
    // Sizes the outputs for the nodes set, as SetNodes does.
    void PrepareOutputs();
    // Room for a body of `nodes` nodes in every array and the ring's tables made, so building
    // one up to that size never allocates (the ring template must be set).
    void Reserve(std::size_t nodes);
    void Execute() override;
    // Frees every buffer.
    void Dispose();
    // The next build rewrites the index list and the UVs even if nothing they follow changed:
    // Triangles and UVs were given other memory.
    void ForgetKeptArrays() {
        _trianglesNodes = 0;
        _trianglesRing = 0;
        _uvsKept = false;
    }

    // Positions, normals, UVs and bounds, ring by ring. The tail ring's normals are left to
    // GenerateTailNormals.
    void GenerateVerticesAndUVs();
    glm::vec2 GenerateVertexUV(float nodeLength, int vertexNodeIndex) const {
        return {UVMapX[static_cast<std::size_t>(vertexNodeIndex)],
                1.0f - nodeLength / TextureTilingPeriod};
    }
    // GenerateVerticesAndUVs for rings too small for a block of registers, point by point;
    // UVs only when `writeUVs`.
    void GenerateSmallRings(bool writeUVs);
    void CreateTriangles();
    // The tail ring's normals: the area-weighted sum of its strip and cap faces, normalised, as
    // a smooth recalculation from the index list gives them, so the cap keeps its rounded edge.
    void GenerateTailNormals();

private:
    // Value copies of the nodes' fields the build reads, in the columns tube::NodeColumns
    // describes, each _nodeStride floats.
    std::vector<float> _nodeColumns;
    std::size_t _nodeCount = 0;
    std::size_t _nodeStride = 0;
    tube::NodeColumns Columns() const;
    // The template spread out to match the output floats: point i's values at 3i, 3i+1, 3i+2 in
    // each array, so a ring is a plain vector loop. Point i lies at `_ringCentre` + reach ·
    // radial, depth out of the cross-section plane; h = radial · point. Where the ring radius
    // grows by dr per unit of length towards the head, the surface normal there is
    // radial − h·dr·forward (normalised): the tube rests on its lowest point, so its top rises
    // twice as fast as its sides. Rebuilt when the template changes (on the main thread, in
    // PrepareOutputs).
    void ExpandTemplate();
    // Floats each template table runs past its ring: a register.
    static constexpr std::size_t TABLE_PAST_RING = 4;
    std::vector<float> _radialX, _radialY, _reach, _depth, _tilt, _tiltSquared;
    glm::vec2 _ringCentre{0.0f};
    // The one reach of every point (the builder's circle), or 0 when they differ.
    float _uniformReach = 0.0f;
    // The index list depends only on the node count and the ring size: it is written when
    // either changes and stays as it is otherwise.
    std::size_t _trianglesNodes = 0;
    std::size_t _trianglesRing = 0;
    // The UVs follow the node count, the ring, the nodes' lengths and the period: the array
    // holds what the last build wrote for the same of all four (the lengths compared as
    // SetNodes copies them).
    bool _uvsKept = false;
    bool _lengthsSame = false;
    bool _nodesUnbuilt = false;
    float _uvsPeriod = 0.0f;
    // Every template point lies in the cross-section plane (the builder's always do).
    bool _ringFlat = true;
    // u and v of point i at 2i and 2i+1: (u, 0) plus (0, 1) scaled by the ring's v.
    std::vector<float> _uvBase, _uvMask;
    const glm::vec3* _expandedFrom = nullptr;
    std::size_t _expandedSize = 0;
};

}  // namespace game
