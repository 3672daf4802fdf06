#include "snake/body/GenerateMeshJob.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

namespace game {

namespace {

// Four floats or indices in one register. The vertex floats repeat x, y, z, so three registers
// (twelve floats, four vertices) line up with whole vertices; the loops below run on those.
using Lane = float __attribute__((vector_size(16)));
using IndexLane = std::uint32_t __attribute__((vector_size(16)));

template <class V, class T>
V Load(const T* p) {
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <class V, class T>
void Store(T* p, const V& v) {
    std::memcpy(p, &v, sizeof v);
}

// The placements of a batch of rings: each centre in the root's frame and the look rotation's
// axes scaled by the ring radius. The look rotation turns +z onto the node's direction with its
// up as close to world +y as it can be; a zero direction gives no rotation, a vertical one takes
// +x as its right. Worked out a batch ahead of the rings, so the square roots and divisions of
// several nodes overlap instead of stalling each ring.
constexpr std::size_t FRAME_BATCH = 16;

constexpr float TINY = 1e-30f;

struct RingFrames {
    float cx[FRAME_BATCH], cy[FRAME_BATCH], cz[FRAME_BATCH];
    float rx[FRAME_BATCH], rz[FRAME_BATCH];  // right, scaled; its y is always 0
    float ux[FRAME_BATCH], uy[FRAME_BATCH], uz[FRAME_BATCH];
    float fx[FRAME_BATCH], fy[FRAME_BATCH], fz[FRAME_BATCH];

    void Compute(const SnakeNodeStruct* nodes, std::size_t count, const glm::mat4& m,
                 float radius) {
        float length[FRAME_BATCH], level[FRAME_BATCH];
        for (std::size_t b = 0; b < count; ++b) {
            const SnakeNodeStruct& node = nodes[b];
            const float px = node.Position.x, py = node.Position.y, pz = node.Position.z;
            cx[b] = m[0][0] * px + m[1][0] * py + m[2][0] * pz + m[3][0];
            cy[b] = m[0][1] * px + m[1][1] * py + m[2][1] * pz + m[3][1];
            cz[b] = m[0][2] * px + m[1][2] * py + m[2][2] * pz + m[3][2];
            const float s = node.NodeScale * node.EffectNodeScale * radius;
            const float dx = node.Direction.x, dy = node.Direction.y, dz = node.Direction.z;
            // f = d / |d|; right = (world up x f) / |world up x f| = (dz, 0, -dx) / |(dx, dz)|:
            // two independent roots instead of one after the other.
            length[b] = std::sqrt(dx * dx + dy * dy + dz * dz);
            level[b] = std::sqrt(dx * dx + dz * dz);
            const float invLength = 1.0f / std::max(length[b], TINY);
            const float invLevel = 1.0f / std::max(level[b], TINY);
            const float f0 = dx * invLength, f1 = dy * invLength, f2 = dz * invLength;
            const float r0 = dz * invLevel, r2 = -dx * invLevel;
            rx[b] = r0 * s;
            rz[b] = r2 * s;
            ux[b] = f1 * r2 * s;  // f x right
            uy[b] = (f2 * r0 - f0 * r2) * s;
            uz[b] = -f1 * r0 * s;
            fx[b] = f0 * s;
            fy[b] = f1 * s;
            fz[b] = f2 * s;
        }
        // The rare rings with no direction (no rotation) or a vertical one (+x as right).
        for (std::size_t b = 0; b < count; ++b) {
            if (!(length[b] > 0.00001f)) {
                SetAxes(b, nodes[b], radius, glm::vec3(0, 0, 1));
            } else if (!(level[b] > 0.00001f * length[b])) {
                SetAxes(b, nodes[b], radius, nodes[b].Direction / length[b]);
            }
        }
    }

    void SetAxes(std::size_t b, const SnakeNodeStruct& node, float radius, const glm::vec3& f) {
        const float s = node.NodeScale * node.EffectNodeScale * radius;
        const glm::vec3 right(1.0f, 0.0f, 0.0f);
        const glm::vec3 up = glm::cross(f, right);
        rx[b] = s;
        rz[b] = 0.0f;
        ux[b] = up.x * s;
        uy[b] = up.y * s;
        uz[b] = up.z * s;
        fx[b] = f.x * s;
        fy[b] = f.y * s;
        fz[b] = f.z * s;
    }
};

// The three registers of a vector repeated x, y, z, x | y, z, x, y | z, x, y, z.
void Spread(const glm::vec3& v, Lane out[3]) {
    out[0] = Lane{v.x, v.y, v.z, v.x};
    out[1] = Lane{v.y, v.z, v.x, v.y};
    out[2] = Lane{v.z, v.x, v.y, v.z};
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
    Nodes.resize(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i)
        nodes[i]->GetStruct(Nodes[i]);
    PrepareOutputs();
}

void GenerateMeshJob::PrepareOutputs() {
    const std::size_t r = BaseNodeVertices.size();
    const std::size_t vertexCount = Nodes.size() * r;
    // resize keeps capacity when shrinking, so a body that shrinks and regrows allocates once.
    Vertices.resize(vertexCount);
    UVs.resize(vertexCount);
    Normals.resize(vertexCount);
    Triangles.resize(TriangleIndexCount(Nodes.size(), r));
    if (_expandedFrom != BaseNodeVertices.data() || _expandedSize != r)
        ExpandTemplate();
}

void GenerateMeshJob::Reserve(std::size_t nodes) {
    const std::size_t r = BaseNodeVertices.size();
    const std::size_t vertexCount = nodes * r;
    Nodes.reserve(nodes);
    Vertices.reserve(vertexCount);
    UVs.reserve(vertexCount);
    Normals.reserve(vertexCount);
    Triangles.reserve(TriangleIndexCount(nodes, r));
    _faceA.reserve(vertexCount);
    _faceB.reserve(vertexCount);
}

void GenerateMeshJob::ExpandTemplate() {
    const std::size_t r = BaseNodeVertices.size();
    _ringX.assign(3 * r, 0.0f);
    _ringY.assign(3 * r, 0.0f);
    _ringZ.assign(3 * r, 0.0f);
    _uvBase.assign(2 * r, 0.0f);
    _uvMask.assign(2 * r, 0.0f);
    _ringFlat = true;
    for (std::size_t i = 0; i < r; ++i) {
        const glm::vec3& p = BaseNodeVertices[i];
        for (std::size_t k = 0; k < 3; ++k) {
            _ringX[3 * i + k] = p.x;
            _ringY[3 * i + k] = p.y;
            _ringZ[3 * i + k] = p.z;
        }
        _ringFlat = _ringFlat && p.z == 0.0f;
        _uvBase[2 * i] = i < UVMapX.size() ? UVMapX[i] : 0.0f;
        _uvMask[2 * i + 1] = 1.0f;
    }
    _expandedFrom = BaseNodeVertices.data();
    _expandedSize = r;
}

void GenerateMeshJob::Execute() {
    GenerateVerticesAndUVs();
    CreateTriangles();
    GenerateNormalsAndBounds();
}

void GenerateMeshJob::Dispose() {
    std::vector<SnakeNodeStruct>().swap(Nodes);
    std::vector<glm::vec3>().swap(Vertices);
    std::vector<std::uint32_t>().swap(Triangles);
    std::vector<glm::vec2>().swap(UVs);
    std::vector<glm::vec3>().swap(Normals);
    std::vector<glm::vec3>().swap(_faceA);
    std::vector<glm::vec3>().swap(_faceB);
    for (std::vector<float>* v : {&_ringX, &_ringY, &_ringZ, &_uvBase, &_uvMask}) {
        std::vector<float>().swap(*v);
    }
    _expandedFrom = nullptr;
    _expandedSize = 0;
    _trianglesNodes = 0;
    _trianglesRing = 0;
}

void GenerateMeshJob::GenerateVerticesAndUVs() {
    static_assert(sizeof(glm::vec3) == 3 * sizeof(float) && sizeof(glm::vec2) == 2 * sizeof(float));
    const std::size_t r = BaseNodeVertices.size();
    const std::size_t count = Nodes.size();
    if (r == 0 || count == 0)
        return;
    const std::size_t floats = 3 * r;
    const std::size_t uvFloats = 2 * r;
    const float* __restrict ringX = _ringX.data();
    const float* __restrict ringY = _ringY.data();
    const float* __restrict ringZ = _ringZ.data();
    const float* __restrict uvBase = _uvBase.data();
    const float* __restrict uvMask = _uvMask.data();
    const SnakeNodeStruct* nodes = Nodes.data();
    float* __restrict vertexOut = &Vertices[0].x;
    float* __restrict uvOut = &UVs[0].x;
    const glm::mat4 m = WorldToLocalMatrix;
    const float radius = DiameterMultiplier;
    const float period = TextureTilingPeriod;
    const bool flat = _ringFlat;

    RingFrames frames;
    for (std::size_t first = 0; first < count; first += FRAME_BATCH) {
        const std::size_t batch = std::min(FRAME_BATCH, count - first);
        frames.Compute(nodes + first, batch, m, radius);

        for (std::size_t b = 0; b < batch; ++b) {
            const std::size_t k = first + b;
            const glm::vec3 centre(frames.cx[b], frames.cy[b], frames.cz[b]);
            const glm::vec3 right(frames.rx[b], 0.0f, frames.rz[b]);
            const glm::vec3 up(frames.ux[b], frames.uy[b], frames.uz[b]);
            const glm::vec3 forward(frames.fx[b], frames.fy[b], frames.fz[b]);
            Lane c[3], x[3], y[3], z[3];
            Spread(centre, c);
            Spread(right, x);
            Spread(up, y);
            Spread(forward, z);
            float* __restrict out = vertexOut + k * floats;
            std::size_t j = 0;
            for (; j + 12 <= floats; j += 12) {
                for (int l = 0; l < 3; ++l) {
                    const std::size_t o = j + 4 * static_cast<std::size_t>(l);
                    Lane v = c[l] + x[l] * Load<Lane>(ringX + o) + y[l] * Load<Lane>(ringY + o);
                    if (!flat)
                        v += z[l] * Load<Lane>(ringZ + o);
                    Store(out + o, v);
                }
            }
            for (std::size_t a = 0; j < floats; ++j, a = a == 2 ? 0 : a + 1) {
                const auto i = static_cast<glm::length_t>(a);
                out[j] = centre[i] + right[i] * ringX[j] + up[i] * ringY[j] + forward[i] * ringZ[j];
            }

            // (u, v): v = 1 - L / period, so the texture runs once through every period of length.
            const float v = 1.0f - nodes[k].NodeLength / period;
            const Lane vs = {v, v, v, v};
            float* __restrict uv = uvOut + k * uvFloats;
            std::size_t i = 0;
            for (; i + 4 <= uvFloats; i += 4) {
                Store(uv + i, Load<Lane>(uvBase + i) + Load<Lane>(uvMask + i) * vs);
            }
            for (; i < uvFloats; ++i)
                uv[i] = uvBase[i] + uvMask[i] * v;
        }
    }
}

void GenerateMeshJob::CreateTriangles() {
    const std::size_t r = BaseNodeVertices.size();
    const std::size_t vertexCount = Nodes.size() * r;
    if (vertexCount == 0)
        return;
    if (_trianglesNodes == Nodes.size() && _trianglesRing == r)
        return;
    _trianglesNodes = Nodes.size();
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

// 1 / sqrt(x) for four values at once, to within a few units in the last place: the classic
// bit-level first guess refined by three Newton steps, only multiplications and subtractions,
// so many vertices' normalisations overlap where square roots and divisions would queue.
Lane InverseSqrt(const Lane& x) {
    IndexLane bits;
    std::memcpy(&bits, &x, sizeof bits);
    bits = 0x5f375a86u - (bits >> 1);
    Lane y;
    std::memcpy(&y, &bits, sizeof y);
    const Lane half = x * 0.5f;
    for (int step = 0; step < 3; ++step)
        y = y * (1.5f - half * y * y);
    return y;
}

// Normalises `count` (at most BLOCK) accumulated sums in place; a vertex whose triangles all
// have zero area points up.
constexpr std::size_t BLOCK = 64;
void NormaliseBlock(glm::vec3* __restrict n, std::size_t count) {
    alignas(16) float scale[BLOCK];
    for (std::size_t i = 0; i < count; ++i)
        scale[i] = n[i].x * n[i].x + n[i].y * n[i].y + n[i].z * n[i].z;
    for (std::size_t i = count; i % 4 != 0; ++i)
        scale[i] = 1.0f;
    for (std::size_t i = 0; i < count; i += 4)
        Store(scale + i, InverseSqrt(Load<Lane>(scale + i)));
    for (std::size_t i = 0; i < count; ++i) {
        const float squared = n[i].x * n[i].x + n[i].y * n[i].y + n[i].z * n[i].z;
        n[i] = squared > 1e-24f ? n[i] * scale[i] : glm::vec3(0, 1, 0);
    }
}

}  // namespace

void GenerateMeshJob::GenerateNormalsAndBounds() {
    const std::size_t r = BaseNodeVertices.size();
    const std::size_t vertexCount = Nodes.size() * r;
    if (vertexCount == 0) {
        BoundsMin = BoundsMax = glm::vec3(0.0f);
        return;
    }
    const glm::vec3* __restrict p = Vertices.data();
    glm::vec3* __restrict n = Normals.data();
    const std::size_t tailRing = vertexCount - r;
    const std::size_t quads = tailRing > 0 ? tailRing - 1 : 0;
    // Quad j of the strip is the faces (j, j+1, j+r) and (j+1, j+r+1, j+r). Vertex j touches
    // the second face of quad j-r-1, both of quads j-r and j-1 and the first of quad j, and no
    // later one: each step works out its quad's faces and then finishes its vertex, summing in
    // the order of the index list.
    _faceA.resize(quads);
    _faceB.resize(quads);
    glm::vec3* __restrict fa = _faceA.data();
    glm::vec3* __restrict fb = _faceB.data();
    const glm::vec3 zero(0.0f);
    glm::vec3 lo = p[0], hi = p[0];
    // In blocks: the faces and sums of a block, then its normalisation and bounds.
    for (std::size_t first = 0; first < quads; first += BLOCK) {
        const std::size_t last = std::min(quads, first + BLOCK);
        for (std::size_t j = first; j < last; ++j) {
            fa[j] = Face(p[j], p[j + 1], p[j + r]);
            fb[j] = Face(p[j + 1], p[j + r + 1], p[j + r]);
            glm::vec3 sum = zero;
            if (j >= r + 1)
                sum += fb[j - r - 1];
            if (j >= r) {
                sum += fa[j - r];
                sum += fb[j - r];
            }
            if (j >= 1) {
                sum += fa[j - 1];
                sum += fb[j - 1];
            }
            sum += fa[j];
            n[j] = sum;
        }
        NormaliseBlock(n + first, last - first);
        for (std::size_t j = first; j < last; ++j) {
            lo = glm::min(lo, p[j]);
            hi = glm::max(hi, p[j]);
        }
    }
    // The vertices past the last quad: the tail ring (and the seam point before it) with their
    // strip faces, then the tail cap's fan around the tail ring's first point.
    for (std::size_t j = quads; j < vertexCount; ++j) {
        glm::vec3 sum = zero;
        if (j >= r + 1 && j - r - 1 < quads)
            sum += fb[j - r - 1];
        if (j >= r && j - r < quads) {
            sum += fa[j - r];
            sum += fb[j - r];
        }
        if (j >= 1 && j - 1 < quads) {
            sum += fa[j - 1];
            sum += fb[j - 1];
        }
        n[j] = sum;
        lo = glm::min(lo, p[j]);
        hi = glm::max(hi, p[j]);
    }
    if (r > 3) {
        const std::size_t c0 = tailRing;
        for (std::size_t k = c0 + 1; k + 3 <= vertexCount; ++k) {
            const glm::vec3 face = Face(p[c0], p[k], p[k + 1]);
            n[c0] += face;
            n[k] += face;
            n[k + 1] += face;
        }
    }
    for (std::size_t j = quads; j < vertexCount; j += BLOCK)
        NormaliseBlock(n + j, std::min(BLOCK, vertexCount - j));
    BoundsMin = lo;
    BoundsMax = hi;
}

}  // namespace game
