#include "platform/physics/ShapeCasts.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

namespace platform {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

bool RayBox(const WorldShape& box, const glm::vec3& origin, const glm::vec3& dir, float maxDistance,
            CastHit& hit) {
    const glm::vec3 o = box.ToBoxLocal(origin);
    const glm::vec3 d{glm::dot(dir, box.axis[0]), glm::dot(dir, box.axis[1]),
                      glm::dot(dir, box.axis[2])};
    const glm::vec3& h = box.half;
    if (std::fabs(o.x) <= h.x && std::fabs(o.y) <= h.y && std::fabs(o.z) <= h.z)
        return false;
    float tEnter = -kInfinity;
    float tExit = kInfinity;
    int enterAxis = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-12f) {
            if (std::fabs(o[i]) > h[i])
                return false;
            continue;
        }
        float inv = 1.0f / d[i];
        float t0 = (-h[i] - o[i]) * inv;
        float t1 = (h[i] - o[i]) * inv;
        if (t0 > t1)
            std::swap(t0, t1);
        if (t0 > tEnter) {
            tEnter = t0;
            enterAxis = i;
        }
        if (t1 < tExit)
            tExit = t1;
        if (tEnter > tExit)
            return false;
    }
    // The origin is outside, so a box ahead is entered at tEnter >= 0.
    if (enterAxis < 0 || tEnter < 0.0f || tEnter > maxDistance)
        return false;
    hit.distance = tEnter;
    hit.point = origin + dir * tEnter;
    hit.normal = d[enterAxis] > 0.0f ? -box.axis[enterAxis] : box.axis[enterAxis];
    return true;
}

// Ray against a ball whose inside does not hold the origin.
bool RayBall(const glm::vec3& center, float radius, const glm::vec3& origin, const glm::vec3& dir,
             float& t) {
    glm::vec3 m = origin - center;
    float b = glm::dot(m, dir);
    float c = glm::dot(m, m) - radius * radius;
    if (c <= 0.0f || b > 0.0f)
        return false;
    float disc = b * b - c;
    if (disc < 0.0f)
        return false;
    t = -b - std::sqrt(disc);
    if (t < 0.0f)
        t = 0.0f;
    return true;
}

bool RayRound(const WorldShape& s, const glm::vec3& origin, const glm::vec3& dir, float maxDistance,
              CastHit& hit) {
    if (s.Contains(origin))
        return false;
    float best = kInfinity;
    glm::vec3 normal{0.0f};
    float t;
    for (const glm::vec3* end : {&s.p0, &s.p1}) {
        if (RayBall(*end, s.radius, origin, dir, t) && t < best) {
            best = t;
            normal = origin + dir * t - *end;
        }
    }
    glm::vec3 axis = s.p1 - s.p0;
    float len = glm::length(axis);
    if (len > 0.0f) {
        // The cylinder between the end balls.
        glm::vec3 n = axis / len;
        glm::vec3 m = origin - s.p0;
        float md = glm::dot(m, n);
        float dd = glm::dot(dir, n);
        glm::vec3 mp = m - n * md;
        glm::vec3 dp = dir - n * dd;
        float a = glm::dot(dp, dp);
        if (a > 1e-12f) {
            float b = glm::dot(mp, dp);
            float c = glm::dot(mp, mp) - s.radius * s.radius;
            float disc = b * b - a * c;
            if (disc >= 0.0f) {
                t = (-b - std::sqrt(disc)) / a;
                float along = md + t * dd;
                if (t >= 0.0f && t < best && along >= 0.0f && along <= len) {
                    best = t;
                    normal = mp + dp * t;
                }
            }
        }
    }
    if (best > maxDistance)
        return false;
    hit.distance = best;
    hit.point = origin + dir * best;
    float nl = glm::length(normal);
    hit.normal = nl > 0.0f ? normal / nl : -dir;
    return true;
}

// The face, edge or corner of a box furthest along u, as a flat (or zero) box. Axes within
// a hair of square to u count as lying in the face.
WorldShape SupportFeature(const WorldShape& box, const glm::vec3& u) {
    WorldShape f = box;
    for (int i = 0; i < 3; ++i) {
        float s = glm::dot(box.axis[i], u);
        if (std::fabs(s) > 1e-4f) {
            f.center += box.axis[i] * (s > 0.0f ? box.half[i] : -box.half[i]);
            f.half[i] = 0.0f;
        }
    }
    return f;
}

int FreeAxes(const WorldShape& feature) {
    return (feature.half.x > 0.0f) + (feature.half.y > 0.0f) + (feature.half.z > 0.0f);
}

// A feature with one free axis as its two ends.
void Ends(const WorldShape& f, glm::vec3& e0, glm::vec3& e1) {
    glm::vec3 along = f.axis[0] * f.half.x + f.axis[1] * f.half.y + f.axis[2] * f.half.z;
    e0 = f.center - along;
    e1 = f.center + along;
}

// A point of the contact of two touching boxes, `normal` pointing from b towards a: both
// touch the contact plane with a support feature. Two edges meet where their closest points
// are; otherwise alternating projections between the features, which overlap within the
// plane, settle on a common point.
glm::vec3 ContactPoint(const WorldShape& a, const WorldShape& b, const glm::vec3& normal) {
    const WorldShape fa = SupportFeature(a, -normal);
    const WorldShape fb = SupportFeature(b, normal);
    if (FreeAxes(fa) == 1 && FreeAxes(fb) == 1) {
        glm::vec3 a0, a1, b0, b1, onA, onB;
        Ends(fa, a0, a1);
        Ends(fb, b0, b1);
        SegmentSegmentClosest(a0, a1, b0, b1, onA, onB);
        return onB;
    }
    glm::vec3 p = fb.ClosestPoint(fa.center);
    for (int i = 0; i < 8; ++i) {
        glm::vec3 next = fb.ClosestPoint(fa.ClosestPoint(p));
        if (next == p)
            break;
        p = next;
    }
    return p;
}

bool BoxCastBox(const WorldShape& a, const glm::vec3& dir, float maxDistance, const WorldShape& b,
                CastHit& hit) {
    // Everything in a's frame: b's axes are the columns of R, and the edge-edge axes
    // a_i x b_j come out of R unnormalised. The travel at which an axis starts or stops
    // separating, (gap -+ r) / speed, does not depend on the axis' length, so only the axis
    // that decides the contact is normalised, at the end.
    float R[3][3];
    float AbsR[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            R[i][j] = glm::dot(a.axis[i], b.axis[j]);
            AbsR[i][j] = std::fabs(R[i][j]);
        }
    }
    const glm::vec3 T = a.ToBoxLocal(b.center);
    const glm::vec3 V{glm::dot(dir, a.axis[0]), glm::dot(dir, a.axis[1]), glm::dot(dir, a.axis[2])};
    const glm::vec3& ea = a.half;
    const glm::vec3& eb = b.half;

    float tEnter = -kInfinity;
    float tExit = kInfinity;
    glm::vec3 enterAxis{0.0f};  // in a's frame
    float enterSpeed = 0.0f;
    // Narrows [tEnter, tExit] by one axis; false when the boxes never meet.
    auto axis = [&](const glm::vec3& l, float r) {
        const float gap = glm::dot(T, l);
        const float speed = glm::dot(V, l);
        // The projections overlap while |gap - speed t| <= r.
        if (std::fabs(speed) < 1e-12f)
            return std::fabs(gap) <= r;
        float t0 = (gap - r) / speed;
        float t1 = (gap + r) / speed;
        if (t0 > t1)
            std::swap(t0, t1);
        if (t0 > tEnter) {
            tEnter = t0;
            enterAxis = l;
            enterSpeed = speed;
        }
        if (t1 < tExit)
            tExit = t1;
        return tEnter <= tExit;
    };
    for (int i = 0; i < 3; ++i) {
        glm::vec3 l{0.0f};
        l[i] = 1.0f;
        if (!axis(l, ea[i] + eb[0] * AbsR[i][0] + eb[1] * AbsR[i][1] + eb[2] * AbsR[i][2]))
            return false;
    }
    for (int j = 0; j < 3; ++j) {
        glm::vec3 l{R[0][j], R[1][j], R[2][j]};
        if (!axis(l, ea[0] * AbsR[0][j] + ea[1] * AbsR[1][j] + ea[2] * AbsR[2][j] + eb[j]))
            return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            // Nearly parallel edges: the face axes already decide, and the cross product
            // would be rounding noise.
            if (1.0f - R[i][j] * R[i][j] <= 1e-8f)
                continue;
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            // e_i x (column j of R).
            glm::vec3 l{0.0f};
            l[i1] = -R[i2][j];
            l[i2] = R[i1][j];
            const float r = ea[i1] * AbsR[i2][j] + ea[i2] * AbsR[i1][j] + eb[j1] * AbsR[i][j2] +
                            eb[j2] * AbsR[i][j1];
            if (!axis(l, r))
                return false;
        }
    }
    if (tExit < 0.0f || tEnter > maxDistance)
        return false;
    hit.distance = std::max(tEnter, 0.0f);
    if (tEnter <= 0.0f) {
        hit.normal = -dir;
        return true;
    }
    glm::vec3 n = glm::normalize(a.FromBoxLocal(enterAxis) - a.center);
    hit.normal = enterSpeed > 0.0f ? -n : n;
    return true;
}

bool BoxCastRound(const WorldShape& box, const glm::vec3& dir, float maxDistance,
                  const WorldShape& target, CastHit& hit) {
    // Seen from the box, the target's core (segment) moves by -dir t; g(t), the squared
    // distance from core to box, is convex in t, so its minimum is found by bisecting on the
    // sign of its slope and the first contact by bisecting the falling part before it.
    const float r2 = target.radius * target.radius;
    auto at = [&](float t) {
        glm::vec3 shift = dir * t;
        return SegmentBoxClosest(target.p0 - shift, target.p1 - shift, box);
    };
    auto falling = [&](const SegmentBoxResult& e) {
        return glm::dot(e.onSegment - e.onBox, dir) > 0.0f;
    };
    auto closeEnough = [](float lo, float hi) { return hi - lo <= 1e-6f * std::max(1.0f, hi); };
    SegmentBoxResult e = at(0.0f);
    if (e.distanceSq <= r2) {
        hit.distance = 0.0f;
        hit.normal = -dir;
        return true;
    }
    if (!falling(e))
        return false;

    float inside = -1.0f;  // a travel at which they overlap, once one is known
    float lo = 0.0f;
    float hi = maxDistance;
    e = at(hi);
    if (e.distanceSq <= r2) {
        inside = hi;
    } else if (falling(e)) {
        return false;  // still approaching at the end of the cast and not touching
    } else {
        for (int i = 0; i < 64 && !closeEnough(lo, hi); ++i) {
            float mid = 0.5f * (lo + hi);
            e = at(mid);
            if (e.distanceSq <= r2) {
                inside = mid;
                break;
            }
            if (falling(e)) {
                lo = mid;
            } else {
                hi = mid;
            }
        }
        if (inside < 0.0f)
            return false;
    }
    lo = 0.0f;
    hi = inside;
    for (int i = 0; i < 64 && !closeEnough(lo, hi); ++i) {
        float mid = 0.5f * (lo + hi);
        if (at(mid).distanceSq <= r2) {
            hi = mid;
        } else {
            lo = mid;
        }
    }
    e = at(hi);
    glm::vec3 toBox = e.onBox - e.onSegment;
    float len = glm::length(toBox);
    hit.distance = hi;
    hit.normal = len > 0.0f ? toBox / len : -dir;
    return true;
}

}  // namespace

bool RayCastShape(const WorldShape& shape, const glm::vec3& origin, const glm::vec3& direction,
                  float maxDistance, CastHit& hit) {
    if (shape.type == ShapeType::Box)
        return RayBox(shape, origin, direction, maxDistance, hit);
    return RayRound(shape, origin, direction, maxDistance, hit);
}

bool BoxCastShape(const WorldShape& caster, const glm::vec3& direction, float maxDistance,
                  const WorldShape& target, CastHit& hit, bool withPoint) {
    bool found = target.type == ShapeType::Box
                     ? BoxCastBox(caster, direction, maxDistance, target, hit)
                     : BoxCastRound(caster, direction, maxDistance, target, hit);
    if (found && withPoint)
        BoxCastPoint(caster, direction, target, hit);
    return found;
}

void BoxCastPoint(const WorldShape& caster, const glm::vec3& direction, const WorldShape& target,
                  CastHit& hit) {
    if (hit.distance <= 0.0f) {
        hit.point = target.ClosestPoint(caster.center);
        return;
    }
    const glm::vec3 travel = direction * hit.distance;
    if (target.type == ShapeType::Box) {
        WorldShape moved = caster;
        moved.center += travel;
        hit.point = ContactPoint(moved, target, hit.normal);
        return;
    }
    // The target's core point nearest the box, pushed out to its surface along the normal.
    SegmentBoxResult e = SegmentBoxClosest(target.p0 - travel, target.p1 - travel, caster);
    hit.point = e.onSegment + travel + hit.normal * target.radius;
}

}  // namespace platform
