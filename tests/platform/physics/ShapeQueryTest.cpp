// The narrow phase on its own: overlap, closest points, ray casts and box casts of single
// shapes against slow references (alternating projections, dense marching on containment and
// on the overlap test), with fixed seeds.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "PhysicsTestSupport.h"
#include "platform/physics/ShapeCasts.h"

using namespace platform;
using namespace physicstest;

namespace {

// ShapeTest takes its parameters from this array, so a type added here also runs through the
// per-shape tests. PairTest keeps its own list of pairs and has to be extended separately.
constexpr ShapeType kTypes[] = {ShapeType::Box, ShapeType::Sphere, ShapeType::Capsule};

// --- overlap ---

class PairTest : public ::testing::TestWithParam<std::pair<ShapeType, ShapeType>> {};

TEST_P(PairTest, OverlapAgreesWithReferenceDistance) {
    auto [ta, tb] = GetParam();
    // Both types go into the seed, so a pair draws the same shapes no matter which other pairs run
    // or in what order.
    Random rng(1234u + 10u * static_cast<unsigned>(ta) + static_cast<unsigned>(tb));
    int decided = 0;
    int overlapping = 0;
    const int kPairs = 1500;
    for (int i = 0; i < kPairs; ++i) {
        WorldShape a = rng.Shape(ta, 2.0f);
        WorldShape b = rng.Shape(tb, 2.0f);
        bool got = Overlap(a, b);
        // The suite lists each mixed pair in one order only, so this is where the swapped order
        // gets exercised.
        ASSERT_EQ(got, Overlap(b, a)) << "pair " << i << " not symmetric";
        float ref = ReferenceDistance(a, b);
        // The reference is iterative and may stop slightly short of the true distance, so the two
        // thresholds leave a gap. A reference of 1e-4, for example, counts as neither apart nor
        // overlapping and adds to no counter.
        if (ref > 1e-3f) {
            EXPECT_FALSE(got) << "pair " << i << " reported overlapping at distance " << ref;
            ++decided;
        } else if (ref < 1e-6f) {
            EXPECT_TRUE(got) << "pair " << i << " reported apart, reference distance " << ref;
            ++decided;
            ++overlapping;
        }
    }
    // The draw must exercise both answers, and near-touching undecided pairs must stay rare.
    EXPECT_GT(decided, kPairs * 95 / 100);
    // With 1500 pairs the limits are more than 1425 decided, and more than 150 but fewer than 1200
    // overlapping. The integer products multiply before dividing; 95 / 100 on its own would
    // truncate to zero.
    EXPECT_GT(overlapping, kPairs / 10);
    EXPECT_LT(overlapping, kPairs * 4 / 5);
}

INSTANTIATE_TEST_SUITE_P(Shapes, PairTest,
                         ::testing::Values(std::pair{ShapeType::Box, ShapeType::Box},
                                           std::pair{ShapeType::Box, ShapeType::Sphere},
                                           std::pair{ShapeType::Box, ShapeType::Capsule},
                                           std::pair{ShapeType::Sphere, ShapeType::Sphere},
                                           std::pair{ShapeType::Sphere, ShapeType::Capsule},
                                           std::pair{ShapeType::Capsule, ShapeType::Capsule}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter name and needs each to be unique; this yields names such
                             // as box_sphere.
                             return std::string(Name(info.param.first)) + "_" +
                                    Name(info.param.second);
                         });

// --- per shape type ---

class ShapeTest : public ::testing::TestWithParam<ShapeType> {};

TEST_P(ShapeTest, ClosestPointIsTheProjection) {
    Random rng(77u + static_cast<unsigned>(GetParam()));
    for (int i = 0; i < 300; ++i) {
        WorldShape s = rng.Shape(GetParam(), 1.0f);
        glm::vec3 p = rng.InBox(4.0f);
        glm::vec3 q = s.ClosestPoint(p);
        // A contained point must come back bit for bit. The plane test further down would prove
        // nothing for it, because p - q is zero and every dot product with it is zero too.
        if (s.Contains(p)) {
            EXPECT_EQ(q, p) << "inside point moved, case " << i;
            continue;
        }
        EXPECT_LT(DistanceTo(s, q), 1e-5f) << "case " << i;
        // q is the projection of p exactly when no point x of the shape lies beyond the plane
        // through q normal to p - q.
        for (int k = 0; k < 100; ++k) {
            glm::vec3 x = rng.PointIn(s);
            // Take a box face at x = 1 and p = (3, 0, 0). The right q = (1, 0, 0) gives no
            // positive product for points with x <= 1. A wrong q = (1, 0.5, 0) gives p - q = (2,
            // -0.5, 0), and the sample (1, 0, 0) then yields 0.25, which fails.
            ASSERT_LE(glm::dot(p - q, x - q), 1e-4f) << "case " << i << ": a nearer point exists";
        }
    }
}

TEST_P(ShapeTest, RayCastFindsTheFirstPointInside) {
    const ShapeType type = GetParam();
    Random rng(500u + static_cast<unsigned>(type));
    const float kLength = 12.0f;
    int hits = 0;
    int inside = 0;
    for (int i = 0; i < 400; ++i) {
        WorldShape s = rng.Shape(type, 1.0f);
        // Now and then from inside, which must see nothing of the shape.
        glm::vec3 o = i % 10 == 0 ? rng.PointIn(s) : rng.InBox(5.0f);
        // Aim near the shape about half the time so hits are common.
        glm::vec3 d =
            i % 2 ? rng.Direction() : glm::normalize(rng.PointIn(s) + rng.InBox(0.5f) - o);
        CastHit hit;
        bool got = RayCastShape(s, o, d, kLength, hit);
        // Branches on Contains and not on i % 10, since a random origin can also fall inside the
        // shape and a point drawn on its surface can round to just outside.
        if (s.Contains(o)) {
            EXPECT_FALSE(got) << "case " << i << ": a ray from inside hit its own volume";
            ++inside;
            continue;
        }
        // The origin is known to be outside here, so the reference is either negative for no hit
        // or a positive distance. Forty halvings of a 0.01 step bring it down to float precision,
        // so the step size does not limit the distance check below.
        float ref = FirstInside([&](float t) { return s.Contains(o + d * t); }, kLength);
        if (ref < 0.0f) {
            if (got) {
                // Only a graze thinner than the reference's step may be found by the cast alone.
                EXPECT_LT(DistanceTo(s, hit.point), 1e-4f) << "case " << i;
                // If the ray is still inside 0.01 past the reported hit, the shape was thick
                // enough for the marching to have found it, and the disagreement is a real one.
                EXPECT_FALSE(s.Contains(o + d * (hit.distance + 0.01f))) << "case " << i;
            }
            continue;
        }
        // The checks below read hit, so a miss ends the test instead of comparing fields that
        // describe no hit.
        ASSERT_TRUE(got) << "case " << i << ": missed, reference hit at " << ref;
        ++hits;
        EXPECT_NEAR(hit.distance, ref, 1e-3f) << "case " << i;
        EXPECT_LT(glm::length(hit.point - (o + d * hit.distance)), 1e-4f) << "case " << i;
        EXPECT_NEAR(glm::length(hit.normal), 1.0f, 1e-4f) << "case " << i;
        EXPECT_LE(glm::dot(hit.normal, d), 1e-4f) << "case " << i;
        // A true outward normal: stepping out along it moves away by exactly the step.
        EXPECT_NEAR(DistanceTo(s, hit.point + hit.normal * 0.05f), 0.05f, 1e-3f) << "case " << i;
    }
    // Guards against a run that passes because nearly every case took an early continue. Forty of
    // the 400 origins are drawn from within the shape, which feeds the second counter.
    EXPECT_GT(hits, 100);
    EXPECT_GT(inside, 0);
}

TEST_P(ShapeTest, BoxCastFindsTheFirstOverlap) {
    const ShapeType type = GetParam();
    Random rng(900u + static_cast<unsigned>(type));
    const float kLength = 10.0f;
    int hits = 0;
    int starts = 0;
    for (int i = 0; i < 300; ++i) {
        WorldShape target = rng.Shape(type, 1.0f);
        WorldShape caster = WorldShape::Box(
            rng.InBox(5.0f), rng.Rotation(),
            {rng.Range(0.05f, 1.0f), rng.Range(0.05f, 1.0f), rng.Range(0.05f, 1.0f)});
        glm::vec3 d = i % 2 ? rng.Direction()
                            : glm::normalize(rng.PointIn(target) + rng.InBox(0.8f) - caster.center);
        CastHit hit;
        bool got = BoxCastShape(caster, d, kLength, target, hit);
        // The reference slides a copy of the caster along d and asks Overlap at each step, so this
        // test relies on Overlap being right; PairTest checks that against a separate reference.
        float ref =
            FirstInside([&](float t) { return Overlap(Moved(caster, d * t), target); }, kLength);
        if (ref < 0.0f) {
            if (got) {
                EXPECT_LT(DistanceTo(target, hit.point), 2e-3f) << "case " << i;
                EXPECT_FALSE(Overlap(Moved(caster, d * (hit.distance + 0.01f)), target))
                    << "case " << i;
            }
            continue;
        }
        ASSERT_TRUE(got) << "case " << i << ": missed, reference touch at " << ref;
        // The exact comparison works because FirstInside returns zero only when the start itself
        // overlaps; bisection keeps its upper end above zero. Unlike a ray from inside, such a
        // cast counts as a hit, with distance 0, normal -d and the target's point closest to the
        // caster's center.
        if (ref == 0.0f) {
            ++starts;
            EXPECT_EQ(hit.distance, 0.0f) << "case " << i;
            EXPECT_EQ(hit.normal, -d) << "case " << i;
            EXPECT_EQ(hit.point, target.ClosestPoint(caster.center)) << "case " << i;
            continue;
        }
        ++hits;
        EXPECT_NEAR(hit.distance, ref, 2e-3f) << "case " << i;
        // At the moment of contact the hit point has to lie on both shapes, so the box is placed
        // where the cast stopped and the point is measured against each.
        WorldShape at = Moved(caster, d * hit.distance);
        EXPECT_LT(DistanceTo(target, hit.point), 2e-3f) << "case " << i << ": point off the target";
        EXPECT_LT(DistanceTo(at, hit.point), 2e-3f) << "case " << i << ": point off the box";
        EXPECT_NEAR(glm::length(hit.normal), 1.0f, 1e-4f) << "case " << i;
        EXPECT_LE(glm::dot(hit.normal, d), 1e-4f) << "case " << i;
        EXPECT_NEAR(DistanceTo(target, hit.point + hit.normal * 0.05f), 0.05f, 2e-3f)
            << "case " << i;
    }
    EXPECT_GT(hits, 60);
    EXPECT_GT(starts, 0);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShapeTest, ::testing::ValuesIn(kTypes),
                         [](const auto& info) { return std::string(Name(info.param)); });

// --- closest points of segments ---

TEST(SegmentClosest, BoxAndSegmentMatchDenseSampling) {
    Random rng(31u);
    for (int i = 0; i < 300; ++i) {
        WorldShape box = rng.Shape(ShapeType::Box, 1.0f);
        glm::vec3 p0 = rng.InBox(4.0f);
        // Every fifth segment has zero length and must behave as a single point, with no division
        // by its length spoiling the result.
        glm::vec3 p1 = i % 5 ? rng.InBox(4.0f) : p0;
        SegmentBoxResult r = SegmentBoxClosest(p0, p1, box);
        float sampled = 1e30f;
        for (int k = 0; k <= 4000; ++k) {
            float d = DistanceTo(box, p0 + (p1 - p0) * (static_cast<float>(k) / 4000.0f));
            sampled = std::fmin(sampled, d * d);
        }
        // Samples can miss the true minimum but not go below it, so the upper limit only allows
        // for rounding while the lower one gives slack that grows with distance. For sampled = 4
        // the result must lie between about 3.99599 and 4.00005.
        EXPECT_LE(r.distanceSq, sampled * (1.0f + 1e-5f) + 1e-5f) << "case " << i;
        EXPECT_GE(r.distanceSq, sampled - 2e-3f * std::sqrt(sampled) - 1e-5f) << "case " << i;
        EXPECT_NEAR(glm::dot(r.onSegment - r.onBox, r.onSegment - r.onBox), r.distanceSq, 1e-4f);
    }
}

TEST(SegmentClosest, TwoSegmentsMatchDenseSampling) {
    Random rng(32u);
    for (int i = 0; i < 200; ++i) {
        glm::vec3 p0 = rng.InBox(3.0f), p1 = rng.InBox(3.0f);
        // Every fourth case shrinks the second segment to a point.
        glm::vec3 q0 = rng.InBox(3.0f), q1 = i % 4 ? rng.InBox(3.0f) : q0;
        glm::vec3 a, b;
        float got = SegmentSegmentClosest(p0, p1, q0, q1, a, b);
        float sampled = 1e30f;
        for (int k = 0; k <= 400; ++k) {
            glm::vec3 p = p0 + (p1 - p0) * (static_cast<float>(k) / 400.0f);
            // Only the first segment is sampled; the best partner on the second is computed
            // directly for each sample, so one loop covers both parameters.
            glm::vec3 q = ClosestPointOnSegment(q0, q1, p);
            sampled = std::fmin(sampled, glm::dot(p - q, p - q));
        }
        EXPECT_LE(got, sampled + 1e-5f) << "case " << i;
        // The slack is wider than in the box test because there are 400 steps instead of 4000. For
        // sampled = 1 the result may be as low as about 0.95.
        EXPECT_GE(got, sampled - 0.05f * std::sqrt(sampled) - 1e-5f) << "case " << i;
    }
}

// --- hand-made cases with known answers ---

struct RayCase {
    const char* name;
    glm::vec3 origin;
    glm::vec3 direction;
    float maxDistance;
    bool hits;
    // Compared only when a hit is both expected and reported, as is the normal, so rows for misses
    // carry placeholder zeros.
    float distance;
    glm::vec3 normal;
};

TEST(RayCastCases, UnitBoxAtTheOrigin) {
    const WorldShape box = WorldShape::Box({0, 0, 0}, glm::quat(1, 0, 0, 0), {0.5f, 0.5f, 0.5f});
    // The top face is at y = 0.5, so a ray from y = 5 travels 4.5: a limit of 4.5 still hits and
    // 4.4 does not. The surface counts as part of the box, so a ray starting on it misses as one
    // from inside does, while one gliding down the plane x = 0.5 hits the top.
    const RayCase cases[] = {
        {"down onto the top", {0, 5, 0}, {0, -1, 0}, 10, true, 4.5f, {0, 1, 0}},
        {"along +z onto the back", {0.2f, 0.1f, -3}, {0, 0, 1}, 10, true, 2.5f, {0, 0, -1}},
        {"too short", {0, 5, 0}, {0, -1, 0}, 4.4f, false, 0, {}},
        {"exactly long enough", {0, 5, 0}, {0, -1, 0}, 4.5f, true, 4.5f, {0, 1, 0}},
        {"pointing away", {0, 5, 0}, {0, 1, 0}, 10, false, 0, {}},
        {"from inside", {0.1f, 0.1f, 0.1f}, {1, 0, 0}, 10, false, 0, {}},
        {"from the surface", {0.5f, 0, 0}, {-1, 0, 0}, 10, false, 0, {}},
        {"passing beside", {0.6f, 5, 0}, {0, -1, 0}, 10, false, 0, {}},
        {"along a face plane", {0.5f, 5, 0}, {0, -1, 0}, 10, true, 4.5f, {0, 1, 0}},
    };
    for (const RayCase& c : cases) {
        CastHit hit;
        bool got = RayCastShape(box, c.origin, c.direction, c.maxDistance, hit);
        EXPECT_EQ(got, c.hits) << c.name;
        if (got && c.hits) {
            EXPECT_FLOAT_EQ(hit.distance, c.distance) << c.name;
            EXPECT_EQ(hit.normal, c.normal) << c.name;
        }
    }
}

TEST(BoxCastCases, FlatGroundUnderAFallingBox) {
    // The steering's ground probe: a small unrotated box cast straight down onto a road.
    const WorldShape road = WorldShape::Box({0, -0.5f, 0}, glm::quat(1, 0, 0, 0), {3, 0.5f, 50});
    // The probe's underside is at 2 - 0.1 = 1.9 and the road's top at y = 0, so contact comes
    // after 1.9 and a cast of 1.8 falls short. Shifted by 2.2 the probe spans x from 3.1 to 3.3,
    // past the road's edge at 3.
    const WorldShape probe = WorldShape::Box({1, 2, 10}, glm::quat(1, 0, 0, 0), {0.1f, 0.1f, 0.1f});
    CastHit hit;
    ASSERT_TRUE(BoxCastShape(probe, {0, -1, 0}, 5.0f, road, hit));
    EXPECT_FLOAT_EQ(hit.distance, 1.9f);
    EXPECT_EQ(hit.normal, glm::vec3(0, 1, 0));
    // The whole underside touches at once, so only the height of the contact point is determined;
    // x and z are left unchecked.
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-5f);
    EXPECT_FALSE(BoxCastShape(probe, {0, -1, 0}, 1.8f, road, hit));
    // Off the side of the road it falls past.
    EXPECT_FALSE(BoxCastShape(Moved(probe, {2.2f, 0, 0}), {0, -1, 0}, 5.0f, road, hit));
}

}  // namespace
