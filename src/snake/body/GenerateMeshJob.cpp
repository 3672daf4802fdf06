#include "snake/body/GenerateMeshJob.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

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

// 1 / sqrt(x) for four values at once, to within a few units in the last place: the classic
// bit-level first guess refined by three Newton steps, only multiplications and subtractions.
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

// The placements of a batch of rings, four nodes at a time in the registers' lanes, a batch
// ahead of the rings. The look rotation turns +z onto the node's direction with its up as close
// to world +y as it can be; a zero direction gives no rotation, a vertical one takes +x as its
// right. Axes are x, y, z, 0.
constexpr std::size_t FRAME_BATCH = 16;

struct RingFrames {
    // Where the ring's template centre lands, in the root's frame.
    alignas(16) float centre[FRAME_BATCH][4];
    // The rotation's unit axes (right, up), the forward axis scaled by the ring radius, and
    // the forward axis scaled by the rate at which the radius grows towards the tail per unit of
    // length (the normals' tilt).
    alignas(16) float right[FRAME_BATCH][4];
    alignas(16) float up[FRAME_BATCH][4];
    alignas(16) float forward[FRAME_BATCH][4];
    alignas(16) float tilt[FRAME_BATCH][4];
    alignas(16) float scale[FRAME_BATCH];
    alignas(16) float slope[FRAME_BATCH];
    alignas(16) float slopeSquared[FRAME_BATCH];
    // The texture's v: 1 - L / period, so it runs once through every period of body length.
    alignas(16) float along[FRAME_BATCH];

    // nodes[first .. first + count) of the `total` nodes; `ringCentre` is the template's centre.
    void Compute(const SnakeNodeStruct* nodes, std::size_t first, std::size_t count,
                 std::size_t total, const glm::mat4& m, float radius, const glm::vec2& ringCentre,
                 float period) {
        // The batch's nodes as columns, with the node ahead of the first and behind the last
        // (each end its own neighbour): entry e is node first + e - 1.
        alignas(16) float px[FRAME_BATCH + 4], py[FRAME_BATCH + 4], pz[FRAME_BATCH + 4];
        alignas(16) float thick[FRAME_BATCH + 4];
        alignas(16) float dx[FRAME_BATCH], dy[FRAME_BATCH], dz[FRAME_BATCH];
        const std::size_t lanes = (count + 3) / 4 * 4;
        for (std::size_t e = 0; e < lanes + 2; ++e) {
            const std::size_t at = first + e;  // one past the node
            const SnakeNodeStruct& node =
                nodes[std::min(std::max(at, std::size_t{1}) - 1, total - 1)];
            px[e] = node.Position.x;
            py[e] = node.Position.y;
            pz[e] = node.Position.z;
            thick[e] = node.NodeScale * node.EffectNodeScale * radius;
        }
        alignas(16) float length[FRAME_BATCH];
        for (std::size_t b = 0; b < lanes; ++b) {
            const SnakeNodeStruct& node = nodes[first + std::min(b, count - 1)];
            dx[b] = node.Direction.x;
            dy[b] = node.Direction.y;
            dz[b] = node.Direction.z;
            length[b] = node.NodeLength;
        }
        alignas(16) float length2[FRAME_BATCH], level2[FRAME_BATCH];
        const Lane tiny = {1e-30f, 1e-30f, 1e-30f, 1e-30f};
        for (std::size_t b = 0; b < lanes; b += 4) {
            const Lane x = Load<Lane>(px + b + 1), y = Load<Lane>(py + b + 1),
                       z = Load<Lane>(pz + b + 1), s = Load<Lane>(thick + b + 1);
            const Lane ddx = Load<Lane>(dx + b), ddy = Load<Lane>(dy + b), ddz = Load<Lane>(dz + b);
            // f = d / |d|; right = (world up x f) / |world up x f| = (dz, 0, -dx) / |(dx, dz)|.
            const Lane len2 = ddx * ddx + ddy * ddy + ddz * ddz;
            const Lane lev2 = ddx * ddx + ddz * ddz;
            Store(length2 + b, len2);
            Store(level2 + b, lev2);
            const Lane invLength = InverseSqrt(len2 > tiny ? len2 : tiny);
            const Lane invLevel = InverseSqrt(lev2 > tiny ? lev2 : tiny);
            const Lane f0 = ddx * invLength, f1 = ddy * invLength, f2 = ddz * invLength;
            const Lane r0 = ddz * invLevel, r2 = -ddx * invLevel;
            const Lane u0 = f1 * r2, u1 = f2 * r0 - f0 * r2, u2 = -f1 * r0;  // f x right
            // The radius change between the neighbours over the distance between them; the
            // direction points from the tail towards the head.
            const Lane sx = Load<Lane>(px + b) - Load<Lane>(px + b + 2);
            const Lane sy = Load<Lane>(py + b) - Load<Lane>(py + b + 2);
            const Lane sz = Load<Lane>(pz + b) - Load<Lane>(pz + b + 2);
            const Lane span2 = sx * sx + sy * sy + sz * sz;
            const Lane grow = Load<Lane>(thick + b + 2) - Load<Lane>(thick + b);
            const Lane zero = {0.0f, 0.0f, 0.0f, 0.0f};
            const Lane rate =
                span2 > 1e-12f ? grow * InverseSqrt(span2 > tiny ? span2 : tiny) : zero;
            Store(scale + b, s);
            Store(along + b, 1.0f - Load<Lane>(length + b) / period);
            Store(slope + b, rate);
            Store(slopeSquared + b, rate * rate);
            // The centre: the node in the root's frame plus the template centre turned.
            const Lane cx = m[0][0] * x + m[1][0] * y + m[2][0] * z + m[3][0] +
                            s * (r0 * ringCentre.x + u0 * ringCentre.y);
            const Lane cy =
                m[0][1] * x + m[1][1] * y + m[2][1] * z + m[3][1] + s * (u1 * ringCentre.y);
            const Lane cz = m[0][2] * x + m[1][2] * y + m[2][2] * z + m[3][2] +
                            s * (r2 * ringCentre.x + u2 * ringCentre.y);
            for (std::size_t l = 0; l < 4; ++l) {
                const std::size_t i = b + l;
                Column(centre[i], cx[l], cy[l], cz[l]);
                Column(right[i], r0[l], 0.0f, r2[l]);
                Column(up[i], u0[l], u1[l], u2[l]);
                Column(forward[i], f0[l] * s[l], f1[l] * s[l], f2[l] * s[l]);
                Column(tilt[i], f0[l] * rate[l], f1[l] * rate[l], f2[l] * rate[l]);
            }
        }
        // The rare rings with no direction (no rotation) or a vertical one (+x as right).
        for (std::size_t b = 0; b < count; ++b) {
            if (!(length2[b] > 1e-10f)) {
                Set(b, nodes[first + b], m, ringCentre, glm::vec3(0, 0, 1));
            } else if (!(level2[b] > 1e-10f * length2[b])) {
                const glm::vec3& d = nodes[first + b].Direction;
                Set(b, nodes[first + b], m, ringCentre, d / std::sqrt(length2[b]));
            }
        }
    }

    static void Column(float* out, float x, float y, float z) {
        out[0] = x;
        out[1] = y;
        out[2] = z;
        out[3] = 0.0f;
    }

    // +x as the right and `f` (unit) as the forward axis; up = f x right.
    void Set(std::size_t b, const SnakeNodeStruct& node, const glm::mat4& m,
             const glm::vec2& ringCentre, const glm::vec3& f) {
        const glm::vec3 r(1.0f, 0.0f, 0.0f);
        const glm::vec3 u = glm::cross(f, r);
        const float s = scale[b];
        const glm::vec3 c = glm::vec3(m * glm::vec4(node.Position, 1.0f)) +
                            s * (r * ringCentre.x + u * ringCentre.y);
        Column(centre[b], c.x, c.y, c.z);
        Column(right[b], r.x, r.y, r.z);
        Column(up[b], u.x, u.y, u.z);
        Column(forward[b], f.x * s, f.y * s, f.z * s);
        Column(tilt[b], f.x * slope[b], f.y * slope[b], f.z * slope[b]);
    }
};

// The three registers of an axis (x, y, z, 0) repeated x, y, z, x | y, z, x, y | z, x, y, z.
void Spread(const float* axis, Lane out[3]) {
    const Lane v = Load<Lane>(axis);
    out[0] = __builtin_shufflevector(v, v, 0, 1, 2, 0);
    out[1] = __builtin_shufflevector(v, v, 1, 2, 0, 1);
    out[2] = __builtin_shufflevector(v, v, 2, 0, 1, 2);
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
}

void GenerateMeshJob::ExpandTemplate() {
    const std::size_t r = BaseNodeVertices.size();
    // Each table runs three floats past the ring, on with the ring's start: the lanes that
    // finish a ring read them (see GenerateVerticesAndUVs).
    for (std::vector<float>* v : {&_radialX, &_radialY, &_reach, &_depth, &_tilt, &_tiltSquared})
        v->assign(3 * r + 3, 0.0f);
    _uvBase.assign(2 * r + 4, 0.0f);
    _uvMask.assign(2 * r + 4, 0.0f);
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
}

void GenerateMeshJob::Execute() {
    GenerateVerticesAndUVs();
    CreateTriangles();
    GenerateTailNormals();
}

void GenerateMeshJob::Dispose() {
    std::vector<SnakeNodeStruct>().swap(Nodes);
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
    _trianglesNodes = 0;
    _trianglesRing = 0;
}

namespace {

// The four-float lanes that cover `floats` floats.
constexpr std::size_t Lanes(std::size_t floats) {
    return (floats + 3) / 4;
}

}  // namespace

void GenerateMeshJob::GenerateVerticesAndUVs() {
    static_assert(sizeof(glm::vec3) == 3 * sizeof(float) && sizeof(glm::vec2) == 2 * sizeof(float));
    const std::size_t r = BaseNodeVertices.size();
    const std::size_t count = Nodes.size();
    if (r == 0 || count == 0) {
        BoundsMin = BoundsMax = glm::vec3(0.0f);
        return;
    }
    const std::size_t floats = 3 * r;
    const std::size_t uvFloats = 2 * r;
    const float* __restrict radialX = _radialX.data();
    const float* __restrict radialY = _radialY.data();
    const float* __restrict reach = _reach.data();
    const float* __restrict depth = _depth.data();
    const float* __restrict tiltTable = _tilt.data();
    const float* __restrict tiltSquared = _tiltSquared.data();
    const float* __restrict uvBase = _uvBase.data();
    const float* __restrict uvMask = _uvMask.data();
    const SnakeNodeStruct* nodes = Nodes.data();
    float* __restrict vertexOut = &Vertices[0].x;
    float* __restrict normalOut = &Normals[0].x;
    float* __restrict uvOut = &UVs[0].x;
    const glm::mat4 m = WorldToLocalMatrix;
    const float radius = DiameterMultiplier;
    const float period = TextureTilingPeriod;
    const bool flat = _ringFlat;
    // A ring is whole blocks of twelve floats (four vertices) and a rest of 0, 3, 6 or 9 floats,
    // done in whole lanes: the few floats past a ring's end land on the next ring's first ones
    // (the tables go on with the ring's start), which that ring writes over. The last ring has
    // no next one: its last block is moved back to end with it and writes a few vertices twice.
    const std::size_t whole = floats / 12 * 12;
    const std::size_t restLanes = Lanes(floats - whole);
    const std::size_t lastBlock = floats >= 12 ? floats - 12 : 0;
    const std::size_t uvLanes = Lanes(uvFloats);
    const std::size_t lastUV = uvFloats >= 4 ? uvFloats - 4 : 0;

    // Bounds per register lane; lane l of register a holds axis (4a + l) % 3.
    const float inf = std::numeric_limits<float>::infinity();
    Lane lo[3], hi[3];
    for (int a = 0; a < 3; ++a) {
        lo[a] = Lane{inf, inf, inf, inf};
        hi[a] = -lo[a];
    }
    glm::vec3 loRest(inf), hiRest(-inf);

    RingFrames frames;
    for (std::size_t first = 0; first < count; first += FRAME_BATCH) {
        const std::size_t batch = std::min(FRAME_BATCH, count - first);
        frames.Compute(nodes, first, batch, count, m, radius, _ringCentre, period);

        for (std::size_t b = 0; b < batch; ++b) {
            const std::size_t k = first + b;
            const bool lastRing = k + 1 == count;
            // Point i: a = right · radialX + up · radialY; position = centre + scale · reach · a
            // (+ forward · depth); normal = (a + tilt · h) / sqrt(1 + slope² h²).
            const float s = frames.scale[b];
            const float slopeSquared = frames.slopeSquared[b];
            float* out = vertexOut + k * floats;
            float* normal = normalOut + k * floats;
            if (floats >= 12) {
                Lane c[3], x[3], y[3], z[3], t[3];
                Spread(frames.centre[b], c);
                Spread(frames.right[b], x);
                Spread(frames.up[b], y);
                Spread(frames.forward[b], z);
                Spread(frames.tilt[b], t);
                // Lane l of a block starting at float o (a multiple of 3). The ring's variant is
                // picked once: a template whose points all lie at one distance from its centre
                // (the builder's circle) scales them in the ring's factor, and 1 / sqrt(1 + t),
                // t = slope² h², is 1 - t/2 (to 1e-6 while t < 0.0016), 1 - t/2 + 3t²/8 (to 4e-7
                // while t < 0.01) or worked out in full for the rare steep ring.
                const float sr = s * _uniformReach;
                const float t1 = -0.5f * slopeSquared, t2 = 0.375f * slopeSquared * slopeSquared;
                const auto place = [&](auto uniform, auto tier, std::size_t o, int l) {
                    const Lane a = x[l] * Load<Lane>(radialX + o) + y[l] * Load<Lane>(radialY + o);
                    Lane v;
                    if constexpr (decltype(uniform)::value)
                        v = c[l] + sr * a;
                    else
                        v = c[l] + (s * Load<Lane>(reach + o)) * a;
                    if (!flat)
                        v += z[l] * Load<Lane>(depth + o);
                    Store(out + o, v);
                    const Lane h2 = Load<Lane>(tiltSquared + o);
                    Lane w;
                    if constexpr (decltype(tier)::value == 0)
                        w = 1.0f + t1 * h2;
                    else if constexpr (decltype(tier)::value == 1)
                        w = 1.0f + h2 * (t1 + t2 * h2);
                    else
                        w = InverseSqrt(1.0f + slopeSquared * h2);
                    Store(normal + o, (a + t[l] * Load<Lane>(tiltTable + o)) * w);
                };
                const auto placeRing = [&](auto uniform, auto tier) {
                    for (std::size_t j = 0; j < whole; j += 12) {
                        for (int l = 0; l < 3; ++l)
                            place(uniform, tier, j + 4 * static_cast<std::size_t>(l), l);
                    }
                    if (!lastRing) {
                        for (std::size_t l = 0; l < restLanes; ++l)
                            place(uniform, tier, whole + 4 * l, static_cast<int>(l));
                    } else if (whole < floats) {
                        for (int l = 0; l < 3; ++l)
                            place(uniform, tier, lastBlock + 4 * static_cast<std::size_t>(l), l);
                    }
                };
                const auto placeTier = [&](auto uniform) {
                    const float steepest = 4.0f * slopeSquared;  // h is at most 2
                    if (steepest < 0.0016f)
                        placeRing(uniform, std::integral_constant<int, 0>{});
                    else if (steepest < 0.01f)
                        placeRing(uniform, std::integral_constant<int, 1>{});
                    else
                        placeRing(uniform, std::integral_constant<int, 2>{});
                };
                if (_uniformReach > 0.0f)
                    placeTier(std::true_type{});
                else
                    placeTier(std::false_type{});
                const auto bound = [&](std::size_t o, int l) {
                    const Lane v = Load<Lane>(out + o);
                    lo[l] = v < lo[l] ? v : lo[l];
                    hi[l] = v > hi[l] ? v : hi[l];
                };
                // The bounds from the ring just written, still in the cache: in the loop above
                // they would hold registers that its own values need.
                for (std::size_t j = 0; j < whole; j += 12) {
                    for (int l = 0; l < 3; ++l)
                        bound(j + 4 * static_cast<std::size_t>(l), l);
                }
                if (!lastRing) {
                    for (std::size_t l = 0; l < restLanes; ++l)
                        bound(whole + 4 * l, static_cast<int>(l));
                } else if (whole < floats) {
                    for (int l = 0; l < 3; ++l)
                        bound(lastBlock + 4 * static_cast<std::size_t>(l), l);
                }
            } else {
                for (std::size_t j = 0; j < floats; ++j) {
                    const std::size_t i = j % 3;
                    const float a = frames.right[b][i] * radialX[j] + frames.up[b][i] * radialY[j];
                    out[j] =
                        frames.centre[b][i] + s * reach[j] * a + frames.forward[b][i] * depth[j];
                    loRest[static_cast<glm::length_t>(i)] =
                        std::min(loRest[static_cast<glm::length_t>(i)], out[j]);
                    hiRest[static_cast<glm::length_t>(i)] =
                        std::max(hiRest[static_cast<glm::length_t>(i)], out[j]);
                    normal[j] = (a + frames.tilt[b][i] * tiltTable[j]) /
                                std::sqrt(1.0f + slopeSquared * tiltSquared[j]);
                }
            }

            // (u, v): v = 1 - L / period, so the texture runs once through every period of length.
            const float v = frames.along[b];
            const Lane along = {0.0f, v, 0.0f, v};
            float* uv = uvOut + k * uvFloats;
            if (uvFloats < 4) {
                for (std::size_t i = 0; i < uvFloats; ++i)
                    uv[i] = uvBase[i] + uvMask[i] * v;
            } else {
                for (std::size_t l = 0; l < uvLanes; ++l) {
                    const std::size_t o = lastRing ? std::min(4 * l, lastUV) : 4 * l;
                    Store(uv + o, Load<Lane>(uvBase + o) + along);
                }
            }
        }
    }
    for (int a = 0; a < 3; ++a) {
        for (int l = 0; l < 4; ++l) {
            const auto axis = static_cast<glm::length_t>((4 * a + l) % 3);
            loRest[axis] = std::min(loRest[axis], lo[a][l]);
            hiRest[axis] = std::max(hiRest[axis], hi[a][l]);
        }
    }
    BoundsMin = loRest;
    BoundsMax = hiRest;
}

void GenerateMeshJob::CreateTriangles() {
    const std::size_t r = BaseNodeVertices.size();
    const std::size_t vertexCount = Nodes.size() * r;
    TrianglesWritten = false;
    if (vertexCount == 0)
        return;
    if (_trianglesNodes == Nodes.size() && _trianglesRing == r)
        return;
    TrianglesWritten = true;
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

}  // namespace

void GenerateMeshJob::GenerateTailNormals() {
    const std::size_t r = BaseNodeVertices.size();
    const std::size_t vertexCount = Nodes.size() * r;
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
