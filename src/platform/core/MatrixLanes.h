#pragma once
// 4×4 matrix products four lanes at a time, bit for bit glm's: each result column is
// ((a[0]·b.x + a[1]·b.y) + a[2]·b.z) + a[3]·b.w, the same multiplications and additions in
// the same order as glm's operator*, only done on whole columns. Lane arithmetic is IEEE
// per lane, so the results (signed zeros, NaNs and all) equal glm's; the compilers leave
// glm's scalar form unvectorised, and world transforms are recomputed every frame for every
// moving object.
//
// LocalMatrix is translate(p) × rotation(q) × scale(s), built and multiplied in glm's order.
// Mat4VectorProduct is glm's m × v, (m[0]·v.x + m[1]·v.y) + (m[2]·v.z + m[3]·v.w). QuatProduct
// is glm's p × q, each component a sum of four products taken in glm's order, a subtracted
// product added negated (exact: a − b is a + (−b)).
#include <cstring>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

namespace matrix_lanes {

using Lanes = float __attribute__((vector_size(16)));

inline Lanes Load(const glm::vec4& v) {
    Lanes l;
    std::memcpy(&l, &v, sizeof(l));
    return l;
}

inline void Store(glm::vec4& v, Lanes l) {
    std::memcpy(&v, &l, sizeof(l));
}

inline Lanes Splat(float x) {
    return Lanes{x, x, x, x};
}

}  // namespace matrix_lanes

inline glm::mat4 Mat4Product(const glm::mat4& a, const glm::mat4& b) {
    using namespace matrix_lanes;
    const Lanes a0 = Load(a[0]);
    const Lanes a1 = Load(a[1]);
    const Lanes a2 = Load(a[2]);
    const Lanes a3 = Load(a[3]);
    glm::mat4 r;
    for (int c = 0; c < 4; ++c) {
        const glm::vec4& bc = b[c];
        Store(r[c], a0 * Splat(bc.x) + a1 * Splat(bc.y) + a2 * Splat(bc.z) + a3 * Splat(bc.w));
    }
    return r;
}

inline glm::vec4 Mat4VectorProduct(const glm::mat4& m, const glm::vec4& v) {
    using namespace matrix_lanes;
    const Lanes a = Load(m[0]) * Splat(v.x) + Load(m[1]) * Splat(v.y);
    const Lanes b = Load(m[2]) * Splat(v.z) + Load(m[3]) * Splat(v.w);
    glm::vec4 r;
    Store(r, a + b);
    return r;
}

inline glm::quat QuatProduct(const glm::quat& p, const glm::quat& q) {
    using namespace matrix_lanes;
    // Lanes in x, y, z, w order.
    const Lanes t1 = Splat(p.w) * Lanes{q.x, q.y, q.z, q.w};
    const Lanes t2 = Lanes{p.x, p.y, p.z, -p.x} * Lanes{q.w, q.w, q.w, q.x};
    const Lanes t3 = Lanes{p.y, p.z, p.x, -p.y} * Lanes{q.z, q.x, q.y, q.y};
    const Lanes t4 = Lanes{p.z, p.x, p.y, p.z} * Lanes{q.y, q.z, q.x, q.z};
    const Lanes r = ((t1 + t2) + t3) - t4;
    return glm::quat(r[3], r[0], r[1], r[2]);
}

inline glm::mat4 LocalMatrix(const glm::vec3& p, const glm::quat& q, const glm::vec3& s) {
    using namespace matrix_lanes;
    // glm::translate(mat4(1), p) and glm::scale(mat4(1), s), term for term: the identity's
    // zeros times p or s give the same signed zeros glm's do.
    const glm::mat4 identity(1.0f);
    glm::mat4 translate(identity);
    Store(translate[3], Load(identity[0]) * Splat(p.x) + Load(identity[1]) * Splat(p.y) +
                            Load(identity[2]) * Splat(p.z) + Load(identity[3]));
    glm::mat4 scale;
    Store(scale[0], Load(identity[0]) * Splat(s.x));
    Store(scale[1], Load(identity[1]) * Splat(s.y));
    Store(scale[2], Load(identity[2]) * Splat(s.z));
    scale[3] = identity[3];
    return Mat4Product(Mat4Product(translate, glm::mat4_cast(q)), scale);
}

}  // namespace platform
