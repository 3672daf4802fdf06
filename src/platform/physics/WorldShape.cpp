/*
 * Builds boxes, spheres and capsules in world space and answers bounds, containment, nearest-point
 * and overlap queries on them. Spheres and capsules are both a core segment p0 to p1 with a
 * radius, a sphere's segment having zero length, so one path serves both. Overlap picks the test:
 * separating axes for two boxes, otherwise the squared distance between cores, or core and box,
 * against the radii. Touching counts as overlapping. Box work is mostly done in the box's own
 * frame, where its faces line up with the axes.
 */
#include "platform/physics/WorldShape.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace platform {
namespace {

// Added to the absolute rotation terms of the box-box test so that nearly parallel edges,
// whose cross product is close to zero, cannot make a false separating axis out of rounding.
constexpr float kParallelEpsilon = 1e-6f;

float Clamp01f(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

// Looks for one of 15 axes on which the projections of the boxes are apart; one is enough to
// return false. With aligned boxes of half extent 1 and centres 3 apart on x, 3 exceeds 1 +
// 1.000003, so they are separate; at 2 apart no axis separates them.
bool BoxBox(const WorldShape& a, const WorldShape& b) {
    float R[3][3];
    float AbsR[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            R[i][j] = glm::dot(a.axis[i], b.axis[j]);
            AbsR[i][j] = std::fabs(R[i][j]) + kParallelEpsilon;
        }
    }
    const glm::vec3 t = a.ToBoxLocal(b.center);
    const glm::vec3& ea = a.half;
    const glm::vec3& eb = b.half;
    float ra;
    float rb;
    for (int i = 0; i < 3; ++i) {
        ra = ea[i];
        rb = eb[0] * AbsR[i][0] + eb[1] * AbsR[i][1] + eb[2] * AbsR[i][2];
        if (std::fabs(t[i]) > ra + rb)
            return false;
    }
    for (int i = 0; i < 3; ++i) {
        ra = ea[0] * AbsR[0][i] + ea[1] * AbsR[1][i] + ea[2] * AbsR[2][i];
        rb = eb[i];
        if (std::fabs(t[0] * R[0][i] + t[1] * R[1][i] + t[2] * R[2][i]) > ra + rb)
            return false;
    }
    // The nine edge-edge axes a_i x b_j, written out in a's frame.
    ra = ea[1] * AbsR[2][0] + ea[2] * AbsR[1][0];
    // The crossed axes add nothing to their own box's radius, being perpendicular to the product:
    // here ea[0] and eb[0] are absent. The axis is not normalised, because its length scales both
    // sides alike.
    rb = eb[1] * AbsR[0][2] + eb[2] * AbsR[0][1];
    if (std::fabs(t[2] * R[1][0] - t[1] * R[2][0]) > ra + rb)
        return false;
    ra = ea[1] * AbsR[2][1] + ea[2] * AbsR[1][1];
    rb = eb[0] * AbsR[0][2] + eb[2] * AbsR[0][0];
    if (std::fabs(t[2] * R[1][1] - t[1] * R[2][1]) > ra + rb)
        return false;
    ra = ea[1] * AbsR[2][2] + ea[2] * AbsR[1][2];
    rb = eb[0] * AbsR[0][1] + eb[1] * AbsR[0][0];
    if (std::fabs(t[2] * R[1][2] - t[1] * R[2][2]) > ra + rb)
        return false;
    ra = ea[0] * AbsR[2][0] + ea[2] * AbsR[0][0];
    rb = eb[1] * AbsR[1][2] + eb[2] * AbsR[1][1];
    if (std::fabs(t[0] * R[2][0] - t[2] * R[0][0]) > ra + rb)
        return false;
    ra = ea[0] * AbsR[2][1] + ea[2] * AbsR[0][1];
    rb = eb[0] * AbsR[1][2] + eb[2] * AbsR[1][0];
    if (std::fabs(t[0] * R[2][1] - t[2] * R[0][1]) > ra + rb)
        return false;
    ra = ea[0] * AbsR[2][2] + ea[2] * AbsR[0][2];
    rb = eb[0] * AbsR[1][1] + eb[1] * AbsR[1][0];
    if (std::fabs(t[0] * R[2][2] - t[2] * R[0][2]) > ra + rb)
        return false;
    ra = ea[0] * AbsR[1][0] + ea[1] * AbsR[0][0];
    rb = eb[1] * AbsR[2][2] + eb[2] * AbsR[2][1];
    if (std::fabs(t[1] * R[0][0] - t[0] * R[1][0]) > ra + rb)
        return false;
    ra = ea[0] * AbsR[1][1] + ea[1] * AbsR[0][1];
    rb = eb[0] * AbsR[2][2] + eb[2] * AbsR[2][0];
    if (std::fabs(t[1] * R[0][1] - t[0] * R[1][1]) > ra + rb)
        return false;
    ra = ea[0] * AbsR[1][2] + ea[1] * AbsR[0][2];
    rb = eb[0] * AbsR[2][1] + eb[1] * AbsR[2][0];
    if (std::fabs(t[1] * R[0][2] - t[0] * R[1][2]) > ra + rb)
        return false;
    return true;
}

// Squared distance from a box-local point to the box, zero inside or on the surface. For l = (3,
// 0, 5) and h = (1, 1, 2) the excesses are 2 and 3, giving 13.
float BoxDistanceSqLocal(const glm::vec3& l, const glm::vec3& h) {
    float d = 0.0f;
    for (int i = 0; i < 3; ++i) {
        float excess = std::fabs(l[i]) - h[i];
        if (excess > 0.0f)
            d += excess * excess;
    }
    return d;
}

}  // namespace

WorldShape WorldShape::Box(const glm::vec3& center, const glm::quat& orientation,
                           const glm::vec3& halfExtents) {
    WorldShape s;
    s.type = ShapeType::Box;
    s.center = center;
    // A quaternion that is not of unit length would give scaled axes, and the tests here rely on
    // unit ones.
    glm::mat3 m = glm::mat3_cast(glm::normalize(orientation));
    for (int i = 0; i < 3; ++i)
        s.axis[i] = m[i];
    s.half = glm::abs(halfExtents);
    return s;
}

WorldShape WorldShape::Sphere(const glm::vec3& center, float radius) {
    WorldShape s;
    s.type = ShapeType::Sphere;
    s.center = s.p0 = s.p1 = center;
    s.radius = std::fabs(radius);
    return s;
}

WorldShape WorldShape::Capsule(const glm::vec3& p0, const glm::vec3& p1, float radius) {
    WorldShape s;
    s.type = ShapeType::Capsule;
    s.p0 = p0;
    s.p1 = p1;
    s.center = (p0 + p1) * 0.5f;
    s.radius = std::fabs(radius);
    return s;
}

Aabb WorldShape::Bounds() const {
    if (type == ShapeType::Box) {
        // World half size of the turned box: half extents of 1 turned 45 degrees about z reach
        // about 1.414 on x and y, and 1 on z.
        glm::vec3 e =
            glm::abs(axis[0]) * half.x + glm::abs(axis[1]) * half.y + glm::abs(axis[2]) * half.z;
        return {center - e, center + e};
    }
    glm::vec3 r(radius);
    return {glm::min(p0, p1) - r, glm::max(p0, p1) + r};
}

glm::vec3 WorldShape::ClosestPoint(const glm::vec3& p) const {
    if (type == ShapeType::Box) {
        glm::vec3 l = ToBoxLocal(p);
        if (std::fabs(l.x) <= half.x && std::fabs(l.y) <= half.y && std::fabs(l.z) <= half.z) {
            return p;
        }
        return FromBoxLocal(glm::clamp(l, -half, half));
    }
    glm::vec3 core = ClosestPointOnSegment(p0, p1, p);
    glm::vec3 d = p - core;
    float d2 = glm::dot(d, d);
    // Also catches p on the core, where d2 is 0, so the division below is never by zero.
    if (d2 <= radius * radius)
        return p;
    return core + d * (radius / std::sqrt(d2));
}

bool WorldShape::Contains(const glm::vec3& p) const {
    if (type == ShapeType::Box)
        return BoxDistanceSqLocal(ToBoxLocal(p), half) <= 0.0f;
    glm::vec3 d = p - ClosestPointOnSegment(p0, p1, p);
    return glm::dot(d, d) <= radius * radius;
}

bool Overlap(const WorldShape& a, const WorldShape& b) {
    const bool aBox = a.type == ShapeType::Box;
    const bool bBox = b.type == ShapeType::Box;
    if (aBox && bBox)
        return BoxBox(a, b);
    if (aBox || bBox) {
        const WorldShape& box = aBox ? a : b;
        const WorldShape& round = aBox ? b : a;
        SegmentBoxResult r = SegmentBoxClosest(round.p0, round.p1, box);
        return r.distanceSq <= round.radius * round.radius;
    }
    glm::vec3 onA;
    glm::vec3 onB;
    float d2 = SegmentSegmentClosest(a.p0, a.p1, b.p0, b.p1, onA, onB);
    float r = a.radius + b.radius;
    return d2 <= r * r;
}

// Finds where a segment comes nearest to a box by splitting it at the face planes, minimising one
// quadratic per piece and keeping the smallest value.
SegmentBoxResult SegmentBoxClosest(const glm::vec3& p0, const glm::vec3& p1,
                                   const WorldShape& box) {
    if (p0 == p1) {
        // A sphere's core.
        SegmentBoxResult point;
        point.onSegment = p0;
        point.onBox = box.ClosestPoint(p0);
        glm::vec3 d = point.onBox - p0;
        point.distanceSq = glm::dot(d, d);
        return point;
    }
    const glm::vec3 A = box.ToBoxLocal(p0);
    const glm::vec3 D = box.ToBoxLocal(p1) - A;
    const glm::vec3& h = box.half;

    // Breakpoints: where the segment crosses one of the six face planes. Between two of them
    // each coordinate is below, inside or above its slab throughout, so the squared distance
    // is a single quadratic there.
    float cuts[8];
    int n = 0;
    cuts[n++] = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // A segment parallel to these faces does not cross them, and the division below would be
        // by zero.
        if (D[i] == 0.0f)
            continue;
        for (float side : {-h[i], h[i]}) {
            float u = (side - A[i]) / D[i];
            if (u > 0.0f && u < 1.0f)
                cuts[n++] = u;
        }
    }
    cuts[n++] = 1.0f;
    // At most six cuts between the ends: an insertion sort.
    for (int i = 2; i < n - 1; ++i) {
        float v = cuts[i];
        int j = i;
        while (j > 1 && cuts[j - 1] > v) {
            cuts[j] = cuts[j - 1];
            --j;
        }
        cuts[j] = v;
    }

    SegmentBoxResult best;
    best.distanceSq = BoxDistanceSqLocal(A, h);
    best.u = 0.0f;
    auto consider = [&](float u) {
        float d = BoxDistanceSqLocal(A + D * u, h);
        if (d < best.distanceSq) {
            best.distanceSq = d;
            best.u = u;
        }
    };
    consider(1.0f);
    for (int k = 0; k + 1 < n; ++k) {
        float u0 = cuts[k];
        float u1 = cuts[k + 1];
        if (u1 <= u0)
            continue;
        float um = 0.5f * (u0 + u1);
        // Coefficients of sum (A_i - s_i + u D_i)^2 over the coordinates outside their slab,
        // s_i being the face they are beyond.
        float qa = 0.0f;
        float qb = 0.0f;
        for (int i = 0; i < 3; ++i) {
            float x = A[i] + um * D[i];
            float s;
            if (x > h[i]) {
                s = h[i];
            } else if (x < -h[i]) {
                s = -h[i];
            } else {
                continue;
            }
            qa += D[i] * D[i];
            qb += 2.0f * D[i] * (A[i] - s);
        }
        // With half extents of 1, A = (0, 4, 0) and D = (4, -4, 0), the piece from 0.25 to 0.75
        // gives qa = 32 and qb = -32, so u = 0.5 and a squared distance of 2. When qa is 0 the
        // distance is constant on the piece and u0 stands for it.
        if (qa > 0.0f)
            consider(std::clamp(-qb / (2.0f * qa), u0, u1));
        consider(u0);
    }
    // u is the same fraction in both frames, so the point is taken on the world-space segment.
    best.onSegment = p0 + (p1 - p0) * best.u;
    best.onBox = box.ClosestPoint(best.onSegment);
    return best;
}

float SegmentSegmentClosest(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& q0,
                            const glm::vec3& q1, glm::vec3& onP, glm::vec3& onQ) {
    // Compared with squared lengths, so segments up to about 1e-6 long are treated as points.
    const float kTiny = 1e-12f;
    glm::vec3 d1 = p1 - p0;
    glm::vec3 d2 = q1 - q0;
    glm::vec3 r = p0 - q0;
    float a = glm::dot(d1, d1);
    float e = glm::dot(d2, d2);
    float f = glm::dot(d2, r);
    float s = 0.0f;
    float t = 0.0f;
    if (a <= kTiny && e <= kTiny) {
        // Both are points.
    } else if (a <= kTiny) {
        t = Clamp01f(f / e);
    } else {
        float c = glm::dot(d1, r);
        if (e <= kTiny) {
            s = Clamp01f(-c / a);
        } else {
            float b = glm::dot(d1, d2);
            float denom = a * e - b * b;
            // Parallel segments may have no single nearest pair; s = 0 is taken and t follows from
            // it.
            s = denom > 0.0f ? Clamp01f((b * f - c * e) / denom) : 0.0f;
            t = (b * s + f) / e;
            // Once t is clamped to an end, s is found again for that end. P from (0, 0, 0) to (4,
            // 0, 0) and Q from (1, 1, 0) to (1, 3, 0) give t = -0.5, clamped to 0, and s = 0.25:
            // squared distance 1.
            if (t < 0.0f) {
                t = 0.0f;
                s = Clamp01f(-c / a);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = Clamp01f((b - c) / a);
            }
        }
    }
    onP = p0 + d1 * s;
    onQ = q0 + d2 * t;
    glm::vec3 d = onP - onQ;
    return glm::dot(d, d);
}

glm::vec3 ClosestPointOnSegment(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p) {
    glm::vec3 d = p1 - p0;
    float len2 = glm::dot(d, d);
    // A sphere's core has no length to divide by. On a segment from (0, 0, 0) to (4, 0, 0), p =
    // (6, 1, 0) projects to 1.5, clamped to 1, the far end.
    if (len2 <= 0.0f)
        return p0;
    return p0 + d * Clamp01f(glm::dot(p - p0, d) / len2);
}

}  // namespace platform
