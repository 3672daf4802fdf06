#include "snake/body/GenerateMeshJob.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

#include "snake/body/TubeRings.h"

namespace game {

namespace {

using IndexLane = tube::Vectors<4>::Bits;
using tube::RingInputs;
using tube::RingOutputs;
using tube::Store;

// Points in the builder's rings (16 a node and the seam's repeat): every body the game shows.
constexpr std::size_t BUILDER_RING = 17;

// The reference kernel: any ring size, the baseline encoding.
void PlaceRingsPlain(const RingInputs& in, RingOutputs& out) {
    tube::PlaceRings(in, out);
}

// The builder's ring with its size fixed at compile time (no loop left in a ring), in the
// three-operand encoding where the processor has it: the copies between registers go and the
// table loads fold into the arithmetic. Neither changes a float: no fused multiply-adds. Other
// rings (none the game shows) take the plain kernel.
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
__attribute__((target("avx"))) void PlaceBuilderRingsEncoded(const RingInputs& in,
                                                             RingOutputs& out) {
    tube::PlaceRings<BUILDER_RING>(in, out);
}

bool CanRunEncoded() {
    static const bool supported = __builtin_cpu_supports("avx");
    return supported;
}
#else
void PlaceBuilderRingsEncoded(const RingInputs&, RingOutputs&) {}

bool CanRunEncoded() {
    return false;
}
#endif

void PlaceRingsBest(const RingInputs& in, RingOutputs& out) {
    if (in.floats != 3 * BUILDER_RING)
        PlaceRingsPlain(in, out);
    else if (CanRunEncoded())
        PlaceBuilderRingsEncoded(in, out);
    else
        tube::PlaceRings<BUILDER_RING>(in, out);
}

}  // namespace

std::size_t GenerateMeshJob::TriangleIndexCount(std::size_t nodeCount, std::size_t ringSize) {
    if (nodeCount == 0 || ringSize == 0)
        return 0;
    const std::size_t tailRing = nodeCount * ringSize - ringSize;
    const std::size_t strip = tailRing > 0 ? 6 * (tailRing - 1) : 0;
    const std::size_t cap = ringSize > 3 ? 3 * (ringSize - 3) : 0;
    return strip + cap;
}

void GenerateMeshJob::SetNodes(const SnakeNodeList& nodes) {
    const std::size_t n = nodes.size();
    // The same count keeps the columns where they were: the lengths are compared in place, with
    // those of the last build (nodes set and never built compare as changed).
    bool lengthsSame = n == _nodeCount && n > 0 && !_nodesUnbuilt;
    _nodesUnbuilt = true;
    _nodeCount = n;
    _nodeStride = n + tube::NODE_PADDING;
    _nodeColumns.resize(8 * _nodeStride);
    // The columns in the order Columns() gives them.
    float* const base = _nodeColumns.data();
    const std::size_t s = _nodeStride;
    float *x = base, *y = base + s, *z = base + 2 * s, *thickness = base + 3 * s;
    float *dx = base + 4 * s, *dy = base + 5 * s, *dz = base + 6 * s, *length = base + 7 * s;
    for (std::size_t i = 0; i < n; ++i) {
        const SnakeNode& node = *nodes[i];
        x[i + 1] = node.Position.x;
        y[i + 1] = node.Position.y;
        z[i + 1] = node.Position.z;
        thickness[i + 1] = node.NodeScale * node.EffectNodeScale;
        dx[i] = node.Direction.x;
        dy[i] = node.Direction.y;
        dz[i] = node.Direction.z;
        lengthsSame = lengthsSame && length[i] == node.NodeLength;
        length[i] = node.NodeLength;
    }
    _lengthsSame = lengthsSame;
    if (n > 0) {
        for (float* column : {x, y, z, thickness}) {
            column[0] = column[1];
            std::fill(column + n + 1, column + _nodeStride, column[n]);
        }
        for (float* column : {dx, dy, dz, length})
            std::fill(column + n, column + _nodeStride, column[n - 1]);
    }
    PrepareOutputs();
}

tube::NodeColumns GenerateMeshJob::Columns() const {
    const float* base = _nodeColumns.data();
    const std::size_t s = _nodeStride;
    return {base,         base + s,     base + 2 * s, base + 3 * s,
            base + 4 * s, base + 5 * s, base + 6 * s, base + 7 * s};
}

void GenerateMeshJob::PrepareOutputs() {
    const std::size_t r = BaseNodeVertices.size();
    const std::size_t vertexCount = _nodeCount * r;
    // resize keeps capacity when shrinking, so a body that shrinks and regrows allocates once.
    Vertices.resize(vertexCount);
    UVs.resize(vertexCount);
    Normals.resize(vertexCount);
    Triangles.resize(TriangleIndexCount(_nodeCount, r));
    if (_expandedFrom != BaseNodeVertices.data() || _expandedSize != r)
        ExpandTemplate();
}

void GenerateMeshJob::Reserve(std::size_t nodes) {
    const std::size_t r = BaseNodeVertices.size();
    const std::size_t vertexCount = nodes * r;
    _nodeColumns.reserve(8 * (nodes + tube::NODE_PADDING));
    Vertices.reserve(vertexCount);
    UVs.reserve(vertexCount);
    Normals.reserve(vertexCount);
    Triangles.reserve(TriangleIndexCount(nodes, r));
    // The ring's tables too, made with the snake: its first build (its first drawn frame, or
    // headless a cut's in play) finds them made.
    if (r > 0 && (_expandedFrom != BaseNodeVertices.data() || _expandedSize != r))
        ExpandTemplate();
}

void GenerateMeshJob::ExpandTemplate() {
    const std::size_t r = BaseNodeVertices.size();
    // Each table runs a register past the ring, on with the ring's start: the lanes that finish
    // a ring read them (see TubeRings.h).
    for (std::vector<float>* v : {&_radialX, &_radialY, &_reach, &_depth, &_tilt, &_tiltSquared})
        v->assign(3 * r + TABLE_PAST_RING, 0.0f);
    _uvBase.assign(2 * r + TABLE_PAST_RING, 0.0f);
    _uvMask.assign(2 * r + TABLE_PAST_RING, 0.0f);
    // The ring's centre is the mean of its distinct points: the seam duplicate is left out.
    std::size_t distinct = r;
    if (r > 1 && BaseNodeVertices[r - 1] == BaseNodeVertices[0])
        distinct = r - 1;
    _ringCentre = glm::vec2(0.0f);
    for (std::size_t i = 0; i < distinct; ++i)
        _ringCentre += glm::vec2(BaseNodeVertices[i]);
    _ringCentre /= static_cast<float>(std::max<std::size_t>(distinct, 1));
    _ringFlat = true;
    for (std::size_t i = 0; i < r; ++i) {
        const glm::vec3& p = BaseNodeVertices[i];
        const glm::vec2 offset = glm::vec2(p) - _ringCentre;
        const float reach = glm::length(offset);
        // A point on the centre has no radial direction: its normal is the ring's up.
        const glm::vec2 radial = reach > 1e-6f ? offset / reach : glm::vec2(0, 1);
        const float tilt = glm::dot(radial, glm::vec2(p));
        for (std::size_t k = 0; k < 3; ++k) {
            _radialX[3 * i + k] = radial.x;
            _radialY[3 * i + k] = radial.y;
            _reach[3 * i + k] = reach;
            _depth[3 * i + k] = p.z;
            _tilt[3 * i + k] = tilt;
            _tiltSquared[3 * i + k] = tilt * tilt;
        }
        _ringFlat = _ringFlat && p.z == 0.0f;
        _uvBase[2 * i] = i < UVMapX.size() ? UVMapX[i] : 0.0f;
        _uvMask[2 * i + 1] = 1.0f;
    }
    for (std::size_t j = 3 * r; j < _radialX.size(); ++j) {
        for (std::vector<float>* v :
             {&_radialX, &_radialY, &_reach, &_depth, &_tilt, &_tiltSquared}) {
            (*v)[j] = (*v)[j - 3 * r];
        }
    }
    for (std::size_t j = 2 * r; j < _uvBase.size(); ++j) {
        _uvBase[j] = _uvBase[j - 2 * r];
        _uvMask[j] = _uvMask[j - 2 * r];
    }
    // One distance for all points (to rounding), as on the builder's circle: 0 otherwise.
    _uniformReach = _reach.empty() ? 0.0f : _reach[0];
    for (float reach : _reach) {
        if (!(std::abs(reach - _reach[0]) <= 1e-6f * _reach[0]))
            _uniformReach = 0.0f;
    }
    _expandedFrom = BaseNodeVertices.data();
    _expandedSize = r;
    _uvsKept = false;
}

void GenerateMeshJob::Execute() {
    GenerateVerticesAndUVs();
    CreateTriangles();
    GenerateTailNormals();
}

void GenerateMeshJob::Dispose() {
    std::vector<float>().swap(_nodeColumns);
    _nodeCount = 0;
    _nodeStride = 0;
    std::vector<glm::vec3>().swap(Vertices);
    std::vector<std::uint32_t>().swap(Triangles);
    std::vector<glm::vec2>().swap(UVs);
    std::vector<glm::vec3>().swap(Normals);
    for (std::vector<float>* v :
         {&_radialX, &_radialY, &_reach, &_depth, &_tilt, &_tiltSquared, &_uvBase, &_uvMask}) {
        std::vector<float>().swap(*v);
    }
    _expandedFrom = nullptr;
    _expandedSize = 0;
    ForgetKeptArrays();
}

void GenerateMeshJob::GenerateVerticesAndUVs() {
    static_assert(sizeof(glm::vec3) == 3 * sizeof(float) && sizeof(glm::vec2) == 2 * sizeof(float));
    const std::size_t r = BaseNodeVertices.size();
    const std::size_t count = _nodeCount;
    UVsWritten = false;
    _nodesUnbuilt = false;
    if (r == 0 || count == 0) {
        BoundsMin = BoundsMax = glm::vec3(0.0f);
        _uvsKept = false;
        return;
    }
    // A new template forgets the kept UVs (ExpandTemplate), and so does a new node count: the
    // lengths are then not the same.
    const bool writeUVs = !(_uvsKept && _lengthsSame && _uvsPeriod == TextureTilingPeriod);
    UVsWritten = writeUVs;
    _uvsKept = true;
    _uvsPeriod = TextureTilingPeriod;
    const RingInputs in{Columns(),
                        count,
                        3 * r,
                        2 * r,
                        _radialX.data(),
                        _radialY.data(),
                        _reach.data(),
                        _depth.data(),
                        _tilt.data(),
                        _tiltSquared.data(),
                        _uvBase.data(),
                        WorldToLocalMatrix,
                        _ringCentre,
                        DiameterMultiplier,
                        TextureTilingPeriod,
                        _uniformReach,
                        _ringFlat};
    RingOutputs out{&Vertices[0].x, &Normals[0].x, writeUVs ? &UVs[0].x : nullptr, glm::vec3(0.0f),
                    glm::vec3(0.0f)};
    if (in.floats >= tube::BLOCK) {
        if (Kernel == RingKernel::Best)
            PlaceRingsBest(in, out);
        else
            PlaceRingsPlain(in, out);
        BoundsMin = out.boundsMin;
        BoundsMax = out.boundsMax;
        return;
    }
    GenerateSmallRings(writeUVs);
}

void GenerateMeshJob::GenerateSmallRings(bool writeUVs) {
    // Rings of one to three points, point by point: a = right · radialX + up · radialY;
    // position = centre + scale · reach · a + forward · depth; normal = (a + tilt · h) /
    // sqrt(1 + slope² h²).
    const std::size_t r = BaseNodeVertices.size();
    const std::size_t count = _nodeCount;
    const std::size_t floats = 3 * r;
    const std::size_t uvFloats = 2 * r;
    const float inf = std::numeric_limits<float>::infinity();
    glm::vec3 lo(inf), hi(-inf);
    tube::RingFrames frames;
    for (std::size_t first = 0; first < count; first += tube::FRAME_BATCH) {
        const std::size_t batch = std::min(tube::FRAME_BATCH, count - first);
        frames.Compute(Columns(), first, batch, WorldToLocalMatrix, DiameterMultiplier, _ringCentre,
                       TextureTilingPeriod);
        for (std::size_t b = 0; b < batch; ++b) {
            const std::size_t k = first + b;
            const float s = frames.scale[b];
            float* out = &Vertices[0].x + k * floats;
            float* normal = &Normals[0].x + k * floats;
            for (std::size_t j = 0; j < floats; ++j) {
                const std::size_t i = j % 3;
                const auto axis = static_cast<glm::length_t>(i);
                const float a = frames.right[b][i] * _radialX[j] + frames.up[b][i] * _radialY[j];
                out[j] = frames.centre[b][i] + s * _reach[j] * a + frames.forward[b][i] * _depth[j];
                lo[axis] = std::min(lo[axis], out[j]);
                hi[axis] = std::max(hi[axis], out[j]);
                normal[j] = (a + frames.tilt[b][i] * _tilt[j]) /
                            std::sqrt(1.0f + frames.slopeSquared[b] * _tiltSquared[j]);
            }
            if (!writeUVs)
                continue;
            float* uv = &UVs[0].x + k * uvFloats;
            for (std::size_t i = 0; i < uvFloats; ++i)
                uv[i] = _uvBase[i] + _uvMask[i] * frames.along[b];
        }
    }
    BoundsMin = lo;
    BoundsMax = hi;
}

void GenerateMeshJob::CreateTriangles() {
    const std::size_t r = BaseNodeVertices.size();
    const std::size_t vertexCount = _nodeCount * r;
    TrianglesWritten = false;
    if (vertexCount == 0)
        return;
    if (_trianglesNodes == _nodeCount && _trianglesRing == r)
        return;
    TrianglesWritten = true;
    _trianglesNodes = _nodeCount;
    _trianglesRing = r;
    const std::size_t tailRing = vertexCount - r;
    std::uint32_t* __restrict out = Triangles.data();
    const auto ring = static_cast<std::uint32_t>(r);

    // Strip: quad j is (j, j+1, j+r), (j+1, j+r+1, j+r); two quads are twelve indices, three
    // registers of a fixed pattern plus j.
    const std::size_t quads = tailRing > 0 ? tailRing - 1 : 0;
    const IndexLane pattern[3] = {IndexLane{0, 1, ring, 1}, IndexLane{ring + 1, ring, 1, 2},
                                  IndexLane{ring + 1, 2, ring + 2, ring + 1}};
    std::size_t j = 0;
    for (; j + 2 <= quads; j += 2) {
        const auto base = static_cast<std::uint32_t>(j);
        const IndexLane b = {base, base, base, base};
        Store(out, pattern[0] + b);
        Store(out + 4, pattern[1] + b);
        Store(out + 8, pattern[2] + b);
        out += 12;
    }
    for (; j < quads; ++j) {
        const auto a = static_cast<std::uint32_t>(j);
        const std::uint32_t quad[6] = {a, a + 1, a + ring, a + 1, a + ring + 1, a + ring};
        std::memcpy(out, quad, sizeof quad);
        out += 6;
    }

    // Tail cap: a fan around the tail ring's first point.
    if (r > 3) {
        const auto c0 = static_cast<std::uint32_t>(tailRing);
        for (std::size_t k = tailRing + 1; k + 3 <= vertexCount; ++k) {
            const auto a = static_cast<std::uint32_t>(k);
            out[0] = c0;
            out[1] = a;
            out[2] = a + 1;
            out += 3;
        }
    }
    assert(out == Triangles.data() + Triangles.size());
}

namespace {

glm::vec3 Face(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    return glm::cross(b - a, c - a);
}

}  // namespace

void GenerateMeshJob::GenerateTailNormals() {
    const std::size_t r = BaseNodeVertices.size();
    const std::size_t vertexCount = _nodeCount * r;
    if (vertexCount == 0)
        return;
    const glm::vec3* p = Vertices.data();
    glm::vec3* n = Normals.data();
    const std::size_t c0 = vertexCount - r;
    const std::size_t quads = c0 > 0 ? c0 - 1 : 0;
    // Vertex j of the tail ring touches the second face of quad j-r-1 and both of quad j-r, in
    // the order of the index list; quad j of the strip is (j, j+1, j+r), (j+1, j+r+1, j+r).
    for (std::size_t j = c0; j < vertexCount; ++j) {
        glm::vec3 sum(0.0f);
        if (j >= r + 1 && j - r - 1 < quads) {
            const std::size_t q = j - r - 1;
            sum += Face(p[q + 1], p[q + r + 1], p[q + r]);
        }
        if (j >= r && j - r < quads) {
            const std::size_t q = j - r;
            sum += Face(p[q], p[q + 1], p[q + r]);
            sum += Face(p[q + 1], p[q + r + 1], p[q + r]);
        }
        n[j] = sum;
    }
    if (r > 3) {
        for (std::size_t k = c0 + 1; k + 3 <= vertexCount; ++k) {
            const glm::vec3 face = Face(p[c0], p[k], p[k + 1]);
            n[c0] += face;
            n[k] += face;
            n[k + 1] += face;
        }
    }
    // A point whose faces all have zero area points up.
    for (std::size_t j = c0; j < vertexCount; ++j) {
        const float length = glm::length(n[j]);
        n[j] = length > 1e-12f ? n[j] / length : glm::vec3(0, 1, 0);
    }
}

}  // namespace game
