#pragma once
// The tube's ring kernel: positions, normals, UVs and bounds of every ring, the ring frames it
// places them by and the register helpers. Only GenerateMeshJob uses it.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <glm/glm.hpp>
#include <limits>
#include <type_traits>

namespace game::tube {

// The kernel's helpers and lambdas are inlined into each kernel that uses them, so they take on
// its encoding. Sanitizer builds check the kernel, not its speed: forced there, the inlining only
// multiplies their compile time.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TUBE_INLINE
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TUBE_INLINE
#endif
#endif
#ifndef TUBE_INLINE
#define TUBE_INLINE __attribute__((always_inline))
#endif

// What the ring kernel reads and writes (see TubeRings.h): the job's nodes, transform and
// expanded template tables, and its output arrays.
// The nodes' fields in columns, head first: node i's position at x/y/z[i + 1] and thickness
// (its two scales' product) at thickness[i + 1], the first node repeated at [0] and the last one
// on at [count + 1 ...]; its direction at dx/dy/dz[i] and its length along the body at
// length[i], the last node repeated on at [count ...]. Every column runs NODE_PADDING past the
// nodes.
struct NodeColumns {
    const float* x;
    const float* y;
    const float* z;
    const float* thickness;
    const float* dx;
    const float* dy;
    const float* dz;
    const float* length;
};
constexpr std::size_t NODE_PADDING = 8;

struct RingInputs {
    NodeColumns nodes;
    std::size_t count;
    // Floats of a ring's positions (3 per point) and of its UVs (2 per point).
    std::size_t floats;
    std::size_t uvFloats;
    const float* radialX;
    const float* radialY;
    const float* reach;
    const float* depth;
    const float* tilt;
    const float* tiltSquared;
    const float* uvBase;
    glm::mat4 matrix;
    glm::vec2 ringCentre;
    float radius;
    float period;
    float uniformReach;
    bool flat;
};

struct RingOutputs {
    float* vertices;
    float* normals;
    // Null when the UVs the array holds are still right.
    float* uvs;
    glm::vec3 boundsMin;
    glm::vec3 boundsMax;
};

// Four floats or indices in one register. The vertex floats repeat x, y, z, so three registers
// line up with whole vertices (four); the loops below run on those blocks.
template <int N>
struct Vectors;
template <>
struct Vectors<4> {
    using Float = float __attribute__((vector_size(16)));
    using Bits = std::uint32_t __attribute__((vector_size(16)));
};
using Lane4 = Vectors<4>::Float;
using Lane = Lane4;
constexpr std::size_t W = 4;
// Floats in a block of three registers: a whole number of vertices.
constexpr std::size_t BLOCK = 3 * W;

template <class V, class T>
TUBE_INLINE inline V Load(const T* p) {
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <class V, class T>
TUBE_INLINE inline void Store(T* p, const V& v) {
    std::memcpy(p, &v, sizeof v);
}

// 1 / sqrt(x) for four values at once, to within a few units in the last place: the
// classic bit-level first guess refined by three Newton steps, only multiplications and
// subtractions.
template <int N>
TUBE_INLINE inline typename Vectors<N>::Float InverseSqrt(const typename Vectors<N>::Float& x) {
    typename Vectors<N>::Bits bits;
    std::memcpy(&bits, &x, sizeof bits);
    bits = 0x5f375a86u - (bits >> 1);
    typename Vectors<N>::Float y;
    std::memcpy(&y, &bits, sizeof y);
    const typename Vectors<N>::Float half = x * 0.5f;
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

    // Nodes first .. first + count; `ringCentre` is the template's centre.
    TUBE_INLINE void Compute(const NodeColumns& nodes, std::size_t first, std::size_t count,
                             const glm::mat4& m, float radius, const glm::vec2& ringCentre,
                             float period) {
        // The batch's nodes with the one ahead of the first and behind the last (each end its
        // own neighbour): entry e of px, py, pz and thick is node first + e - 1.
        const float* px = nodes.x + first;
        const float* py = nodes.y + first;
        const float* pz = nodes.z + first;
        const float* thick = nodes.thickness + first;
        const float* dx = nodes.dx + first;
        const float* dy = nodes.dy + first;
        const float* dz = nodes.dz + first;
        const float* length = nodes.length + first;
        const std::size_t lanes = (count + 3) / 4 * 4;
        alignas(16) float length2[FRAME_BATCH], level2[FRAME_BATCH];
        const Lane4 tiny = {1e-30f, 1e-30f, 1e-30f, 1e-30f};
        // Lanes that hold a ring with no direction or a vertical one.
        decltype(Lane4{} > Lane4{}) rare{};
        for (std::size_t b = 0; b < lanes; b += 4) {
            const Lane4 x = Load<Lane4>(px + b + 1), y = Load<Lane4>(py + b + 1),
                        z = Load<Lane4>(pz + b + 1), s = Load<Lane4>(thick + b + 1) * radius;
            const Lane4 ddx = Load<Lane4>(dx + b), ddy = Load<Lane4>(dy + b),
                        ddz = Load<Lane4>(dz + b);
            // f = d / |d|; right = (world up x f) / |world up x f| = (dz, 0, -dx) / |(dx, dz)|.
            const Lane4 len2 = ddx * ddx + ddy * ddy + ddz * ddz;
            const Lane4 lev2 = ddx * ddx + ddz * ddz;
            Store(length2 + b, len2);
            Store(level2 + b, lev2);
            rare |= ~(len2 > 1e-10f) | ~(lev2 > 1e-10f * len2);
            const Lane4 invLength = InverseSqrt<4>(len2 > tiny ? len2 : tiny);
            const Lane4 invLevel = InverseSqrt<4>(lev2 > tiny ? lev2 : tiny);
            const Lane4 f0 = ddx * invLength, f1 = ddy * invLength, f2 = ddz * invLength;
            const Lane4 r0 = ddz * invLevel, r2 = -ddx * invLevel;
            const Lane4 u0 = f1 * r2, u1 = f2 * r0 - f0 * r2, u2 = -f1 * r0;  // f x right
            // The radius change between the neighbours over the distance between them; the
            // direction points from the tail towards the head.
            const Lane4 sx = Load<Lane4>(px + b) - Load<Lane4>(px + b + 2);
            const Lane4 sy = Load<Lane4>(py + b) - Load<Lane4>(py + b + 2);
            const Lane4 sz = Load<Lane4>(pz + b) - Load<Lane4>(pz + b + 2);
            const Lane4 span2 = sx * sx + sy * sy + sz * sz;
            const Lane4 grow =
                Load<Lane4>(thick + b + 2) * radius - Load<Lane4>(thick + b) * radius;
            const Lane4 zero = {0.0f, 0.0f, 0.0f, 0.0f};
            const Lane4 rate =
                span2 > 1e-12f ? grow * InverseSqrt<4>(span2 > tiny ? span2 : tiny) : zero;
            Store(scale + b, s);
            Store(along + b, 1.0f - Load<Lane4>(length + b) / period);
            Store(slope + b, rate);
            Store(slopeSquared + b, rate * rate);
            // The centre: the node in the root's frame plus the template centre turned.
            const Lane4 cx = m[0][0] * x + m[1][0] * y + m[2][0] * z + m[3][0] +
                             s * (r0 * ringCentre.x + u0 * ringCentre.y);
            const Lane4 cy =
                m[0][1] * x + m[1][1] * y + m[2][1] * z + m[3][1] + s * (u1 * ringCentre.y);
            const Lane4 cz = m[0][2] * x + m[1][2] * y + m[2][2] * z + m[3][2] +
                             s * (r2 * ringCentre.x + u2 * ringCentre.y);
            Columns(centre + b, cx, cy, cz);
            Columns(right + b, r0, zero, r2);
            Columns(up + b, u0, u1, u2);
            Columns(forward + b, f0 * s, f1 * s, f2 * s);
            Columns(tilt + b, f0 * rate, f1 * rate, f2 * rate);
        }
        // The rare rings with no direction (no rotation) or a vertical one (+x as right).
        if ((rare[0] | rare[1] | rare[2] | rare[3]) == 0)
            return;
        for (std::size_t b = 0; b < count; ++b) {
            const glm::vec3 position(px[b + 1], py[b + 1], pz[b + 1]);
            if (!(length2[b] > 1e-10f)) {
                Set(b, position, m, ringCentre, glm::vec3(0, 0, 1));
            } else if (!(level2[b] > 1e-10f * length2[b])) {
                const glm::vec3 d(dx[b], dy[b], dz[b]);
                Set(b, position, m, ringCentre, d / std::sqrt(length2[b]));
            }
        }
    }

    // Four rings' axes from their lanes: out[l] = (x[l], y[l], z[l], 0), a 4 × 4 transpose.
    TUBE_INLINE static void Columns(float (*out)[4], const Lane4& x, const Lane4& y,
                                    const Lane4& z) {
        const Lane4 zero{};
        const Lane4 xy01 = __builtin_shufflevector(x, y, 0, 4, 1, 5);
        const Lane4 xy23 = __builtin_shufflevector(x, y, 2, 6, 3, 7);
        const Lane4 z01 = __builtin_shufflevector(z, zero, 0, 4, 1, 5);
        const Lane4 z23 = __builtin_shufflevector(z, zero, 2, 6, 3, 7);
        Store(out[0], __builtin_shufflevector(xy01, z01, 0, 1, 4, 5));
        Store(out[1], __builtin_shufflevector(xy01, z01, 2, 3, 6, 7));
        Store(out[2], __builtin_shufflevector(xy23, z23, 0, 1, 4, 5));
        Store(out[3], __builtin_shufflevector(xy23, z23, 2, 3, 6, 7));
    }

    static void Column(float* out, float x, float y, float z) {
        out[0] = x;
        out[1] = y;
        out[2] = z;
        out[3] = 0.0f;
    }

    // +x as the right and `f` (unit) as the forward axis; up = f x right.
    void Set(std::size_t b, const glm::vec3& position, const glm::mat4& m,
             const glm::vec2& ringCentre, const glm::vec3& f) {
        const glm::vec3 r(1.0f, 0.0f, 0.0f);
        const glm::vec3 u = glm::cross(f, r);
        const float s = scale[b];
        const glm::vec3 c =
            glm::vec3(m * glm::vec4(position, 1.0f)) + s * (r * ringCentre.x + u * ringCentre.y);
        Column(centre[b], c.x, c.y, c.z);
        Column(right[b], r.x, r.y, r.z);
        Column(up[b], u.x, u.y, u.z);
        Column(forward[b], f.x * s, f.y * s, f.z * s);
        Column(tilt[b], f.x * slope[b], f.y * slope[b], f.z * slope[b]);
    }
};

// The three registers of an axis (x, y, z, 0) repeated x, y, z, x, ... from lane 0 of the
// first register on.
TUBE_INLINE inline void Spread(const float* axis, Lane out[3]) {
    const Lane4 v = Load<Lane4>(axis);
    out[0] = __builtin_shufflevector(v, v, 0, 1, 2, 0);
    out[1] = __builtin_shufflevector(v, v, 1, 2, 0, 1);
    out[2] = __builtin_shufflevector(v, v, 2, 0, 1, 2);
}

// The lanes that cover `floats` floats.
constexpr std::size_t Lanes(std::size_t floats) {
    return (floats + W - 1) / W;
}

// Positions, normals (but the tail ring's), UVs and bounds of every ring; `in.floats`, the floats
// of a ring, is at least BLOCK and its UV floats at least W (GenerateMeshJob takes smaller rings
// point by point).
// RING_POINTS > 0 fixes the ring's size at compile time (in.floats must then match): the
// builder's ring of 17 points then runs with no loop left in a ring.
template <std::size_t RING_POINTS = 0>
TUBE_INLINE inline void PlaceRings(const RingInputs& in, RingOutputs& out) {
    const std::size_t count = in.count;
    const std::size_t floats = RING_POINTS > 0 ? 3 * RING_POINTS : in.floats;
    const std::size_t uvFloats = RING_POINTS > 0 ? 2 * RING_POINTS : in.uvFloats;
    const float* __restrict radialX = in.radialX;
    const float* __restrict radialY = in.radialY;
    const float* __restrict reach = in.reach;
    const float* __restrict depth = in.depth;
    const float* __restrict tiltTable = in.tilt;
    const float* __restrict tiltSquared = in.tiltSquared;
    const float* __restrict uvBase = in.uvBase;
    float* __restrict vertexOut = out.vertices;
    float* __restrict normalOut = out.normals;
    float* __restrict uvOut = out.uvs;
    const bool flat = in.flat;
    const float uniformReach = in.uniformReach;
    // A ring is whole blocks (four vertices) and a rest of fewer floats, done in whole
    // lanes: the few floats past a ring's end land on the next ring's first ones (the tables go
    // on with the ring's start), which that ring writes over. The last ring has no next one: its
    // last block is moved back to end with it and writes a few vertices twice.
    const std::size_t whole = floats / BLOCK * BLOCK;
    const std::size_t restLanes = Lanes(floats - whole);
    const std::size_t lastBlock = floats - BLOCK;
    const std::size_t uvLanes = Lanes(uvFloats);
    const std::size_t lastUV = uvFloats - W;

    // Bounds per register lane; lane l of register a holds axis (W·a + l) % 3.
    const float inf = std::numeric_limits<float>::infinity();
    Lane lo[3], hi[3];
    for (int a = 0; a < 3; ++a) {
        lo[a] = Lane{} + inf;
        hi[a] = -lo[a];
    }

    RingFrames frames;
    for (std::size_t first = 0; first < count; first += FRAME_BATCH) {
        const std::size_t batch = std::min(FRAME_BATCH, count - first);
        frames.Compute(in.nodes, first, batch, in.matrix, in.radius, in.ringCentre, in.period);

        for (std::size_t b = 0; b < batch; ++b) {
            const std::size_t k = first + b;
            const bool lastRing = k + 1 == count;
            // Point i: a = right · radialX + up · radialY; position = centre + scale · reach · a
            // (+ forward · depth); normal = (a + tilt · h) / sqrt(1 + slope² h²).
            const float s = frames.scale[b];
            const float slopeSquared = frames.slopeSquared[b];
            float* ring = vertexOut + k * floats;
            float* normal = normalOut + k * floats;
            // The ring goes lane phase by lane phase: lane l of every block starts at float
            // BLOCK·j + W·l and holds the same axes, so a phase needs one register of each axis
            // and of the bounds, and the whole phase stays in registers. The ring's variant is
            // picked once: a template whose points all lie at one distance from its centre
            // (the builder's circle) scales them in the ring's factor, and 1 / sqrt(1 + t),
            // t = slope² h², is 1 - t/2 (to 1e-6 while t < 0.0016), 1 - t/2 + 3t²/8 (to 4e-7
            // while t < 0.01) or worked out in full for the rare steep ring.
            Lane c[3], x[3], y[3], z[3], t[3];
            Spread(frames.centre[b], c);
            Spread(frames.right[b], x);
            Spread(frames.up[b], y);
            Spread(frames.forward[b], z);
            Spread(frames.tilt[b], t);
            const float sr = s * uniformReach;
            const float t1 = -0.5f * slopeSquared, t2 = 0.375f * slopeSquared * slopeSquared;
            const auto placeRing = [&](auto uniform, auto depthless, auto tier) TUBE_INLINE {
                for (std::size_t l = 0; l < 3; ++l) {
                    const Lane cl = c[l], xl = x[l], yl = y[l], zl = z[l], tl = t[l];
                    Lane low = lo[l], high = hi[l];
                    const auto place = [&](std::size_t o) TUBE_INLINE {
                        const Lane a = xl * Load<Lane>(radialX + o) + yl * Load<Lane>(radialY + o);
                        Lane v;
                        if constexpr (decltype(uniform)::value)
                            v = cl + sr * a;
                        else
                            v = cl + (s * Load<Lane>(reach + o)) * a;
                        if constexpr (!decltype(depthless)::value)
                            v += zl * Load<Lane>(depth + o);
                        Store(ring + o, v);
                        low = v < low ? v : low;
                        high = v > high ? v : high;
                        const Lane h2 = Load<Lane>(tiltSquared + o);
                        Lane w;
                        if constexpr (decltype(tier)::value == 0)
                            w = 1.0f + t1 * h2;
                        else if constexpr (decltype(tier)::value == 1)
                            w = 1.0f + h2 * (t1 + t2 * h2);
                        else
                            w = InverseSqrt<4>(1.0f + slopeSquared * h2);
                        Store(normal + o, (a + tl * Load<Lane>(tiltTable + o)) * w);
                    };
                    for (std::size_t j = W * l; j < whole; j += BLOCK)
                        place(j);
                    if (!lastRing) {
                        if (l < restLanes)
                            place(whole + W * l);
                    } else if (whole < floats) {
                        place(lastBlock + W * l);
                    }
                    lo[l] = low;
                    hi[l] = high;
                }
            };
            const auto placeTier = [&](auto uniform, auto depthless) TUBE_INLINE {
                const float steepest = 4.0f * slopeSquared;  // h is at most 2
                if (steepest < 0.0016f)
                    placeRing(uniform, depthless, std::integral_constant<int, 0>{});
                else if (steepest < 0.01f)
                    placeRing(uniform, depthless, std::integral_constant<int, 1>{});
                else
                    placeRing(uniform, depthless, std::integral_constant<int, 2>{});
            };
            const auto placeDepth = [&](auto uniform) TUBE_INLINE {
                if (flat)
                    placeTier(uniform, std::true_type{});
                else
                    placeTier(uniform, std::false_type{});
            };
            if (uniformReach > 0.0f)
                placeDepth(std::true_type{});
            else
                placeDepth(std::false_type{});

            if (uvOut == nullptr)
                continue;
            // (u, v): v = 1 - L / period, so the texture runs once through every period of length;
            // the v lanes of the template's UVs are 0.
            Lane along{};
            for (std::size_t l = 1; l < W; l += 2)
                along[l] = frames.along[b];
            float* uv = uvOut + k * uvFloats;
            for (std::size_t l = 0; l < uvLanes; ++l) {
                const std::size_t o = lastRing ? std::min(W * l, lastUV) : W * l;
                Store(uv + o, Load<Lane>(uvBase + o) + along);
            }
        }
    }
    glm::vec3 low(inf), high(-inf);
    for (std::size_t a = 0; a < 3; ++a) {
        for (std::size_t l = 0; l < W; ++l) {
            const auto axis = static_cast<glm::length_t>((W * a + l) % 3);
            low[axis] = std::min(low[axis], lo[a][l]);
            high[axis] = std::max(high[axis], hi[a][l]);
        }
    }
    out.boundsMin = low;
    out.boundsMax = high;
}

}  // namespace game::tube
