#include "platform/path/BezierPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "platform/core/Errors.h"
#include "platform/core/Reflect.h"
#include "testing/AllocationCounter.h"

namespace platform {
namespace {

using Rule = EndOfPathInstruction;

constexpr float kTol = 1e-3f;

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tol) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

// ---------------------------------------------------------------------------------------
// Straight paths: the length is the distance between the ends and the path is travelled at
// constant speed, however the anchors are spaced along the line.

struct StraightCase {
    const char* name;
    std::vector<glm::vec3> points;
};

class StraightPathTest : public ::testing::TestWithParam<StraightCase> {};

TEST_P(StraightPathTest, LengthIsTheDistanceAndSpeedIsConstant) {
    const StraightCase& c = GetParam();
    BezierPath path(c.points);
    glm::vec3 start = c.points.front();
    glm::vec3 end = c.points.back();
    float distance = glm::length(end - start);
    EXPECT_NEAR(path.Length(), distance, distance * 1e-5f);

    glm::vec3 dir = glm::normalize(end - start);
    for (int i = 0; i <= 20; ++i) {
        float d = distance * static_cast<float>(i) / 20.0f;
        SCOPED_TRACE(d);
        ExpectNear(path.GetPointAtDistance(d, Rule::Stop), start + dir * d, kTol);
        ExpectNear(path.GetDirectionAtDistance(d, Rule::Stop), dir, 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, StraightPathTest,
    ::testing::Values(StraightCase{"TwoPoints", {{0, 0, 0}, {0, 0, 10}}},
                      StraightCase{"EvenlySpaced", {{0, 0, 0}, {0, 0, 5}, {0, 0, 10}, {0, 0, 15}}},
                      StraightCase{"UnevenlySpaced", {{1, 2, 3}, {1.5f, 2, 4}, {4, 2, 9}}},
                      StraightCase{"Diagonal", {{-1, -1, -1}, {2, 3, 5}, {3, 13.0f / 3, 7}}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------
// End rules on a straight path 0 … 10 along +z.

struct EndRuleCase {
    Rule rule;
    float distance;
    float expectedZ;
    float expectedDirZ;
};

class EndRuleTest : public ::testing::TestWithParam<EndRuleCase> {
protected:
    BezierPath path{{{0, 0, 0}, {0, 0, 4}, {0, 0, 10}}};
};

TEST_P(EndRuleTest, PointAndDirectionOutsideThePath) {
    const EndRuleCase& c = GetParam();
    ExpectNear(path.GetPointAtDistance(c.distance, c.rule), {0, 0, c.expectedZ}, kTol);
    ExpectNear(path.GetDirectionAtDistance(c.distance, c.rule), {0, 0, c.expectedDirZ}, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, EndRuleTest,
    ::testing::Values(
        // Stop clamps to the nearer end and keeps the end's direction.
        EndRuleCase{Rule::Stop, -3.0f, 0.0f, 1.0f}, EndRuleCase{Rule::Stop, 0.0f, 0.0f, 1.0f},
        EndRuleCase{Rule::Stop, 10.0f, 10.0f, 1.0f}, EndRuleCase{Rule::Stop, 13.0f, 10.0f, 1.0f},
        EndRuleCase{Rule::Stop, 1000.0f, 10.0f, 1.0f},
        // Loop wraps, in both directions and over several laps.
        EndRuleCase{Rule::Loop, -3.0f, 7.0f, 1.0f}, EndRuleCase{Rule::Loop, 13.0f, 3.0f, 1.0f},
        EndRuleCase{Rule::Loop, 26.5f, 6.5f, 1.0f}, EndRuleCase{Rule::Loop, -21.0f, 9.0f, 1.0f},
        // Reverse ping-pongs; on the way back the direction of travel
        // points to the start.
        EndRuleCase{Rule::Reverse, 4.0f, 4.0f, 1.0f},
        EndRuleCase{Rule::Reverse, 13.0f, 7.0f, -1.0f},
        EndRuleCase{Rule::Reverse, -3.0f, 3.0f, -1.0f},
        EndRuleCase{Rule::Reverse, 23.0f, 3.0f, 1.0f},
        EndRuleCase{Rule::Reverse, -17.0f, 3.0f, 1.0f},
        EndRuleCase{Rule::Reverse, 38.0f, 2.0f, -1.0f}));

// ---------------------------------------------------------------------------------------
// A U-turn whose two arms run 2 apart: a point near one arm must map to that arm even
// though the other is only a little further away.

class UPathTest : public ::testing::Test {
protected:
    // Up the x = 0 arm, round the bend at z = 11, back down the x = 2 arm. The first and
    // last segments (z 0 … 5) are exactly straight.
    BezierPath path{
        {{0, 0, 0}, {0, 0, 5}, {0, 0, 10}, {1, 0, 11}, {2, 0, 10}, {2, 0, 5}, {2, 0, 0}}};
};

struct UQuery {
    glm::vec3 query;
    bool onFirstArm;  // else the returning arm
    float z;          // z of the expected closest point
};

TEST_F(UPathTest, PointsNearAnArmMapToThatArm) {
    const float length = path.Length();
    const UQuery queries[] = {
        {{0.4f, 0, 2.5f}, true, 2.5f},  {{0.9f, 0, 1}, true, 1},
        {{-0.5f, 0, 4}, true, 4},       {{0.3f, 1.5f, 3}, true, 3},
        {{1.6f, 0, 2.5f}, false, 2.5f}, {{1.1f, 0, 4.5f}, false, 4.5f},
        {{2.7f, 0, 0.5f}, false, 0.5f}, {{1.8f, -2, 3}, false, 3},
    };
    for (const UQuery& q : queries) {
        SCOPED_TRACE(testing::Message()
                     << "query " << q.query.x << "," << q.query.y << "," << q.query.z);
        float expectedDistance = q.onFirstArm ? q.z : length - q.z;
        float x = q.onFirstArm ? 0.0f : 2.0f;
        EXPECT_NEAR(path.GetClosestDistanceAlongPath(q.query), expectedDistance, kTol);
        ExpectNear(path.GetClosestPointOnPath(q.query), {x, 0, q.z}, kTol);
    }
}

TEST_F(UPathTest, PointsBeyondTheOpenEndsMapToTheEnds) {
    EXPECT_NEAR(path.GetClosestDistanceAlongPath({0, 0, -3}), 0.0f, kTol);
    EXPECT_NEAR(path.GetClosestDistanceAlongPath({2.2f, 0, -3}), path.Length(), kTol);
}

TEST_F(UPathTest, TheBendIsFoundAtItsApex) {
    // The path is symmetric about x = 1, so the apex is half way along.
    EXPECT_NEAR(path.GetClosestDistanceAlongPath({1, 0, 14}), path.Length() * 0.5f, kTol);
    ExpectNear(path.GetDirectionAtDistance(path.Length() * 0.5f, Rule::Stop), {1, 0, 0}, 1e-3f);
}

// The long first segment bulges round a wide box that contains the query point, while the
// straight last segment, the truly nearest, has a box that does not: no segment may be
// ruled out on its bounds before a nearer point has been found.
TEST(BezierPathClosestTest, NearestBoundsDoNotDecideTheNearestSegment) {
    BezierPath path({{0, 0, 0}, {10, 0, 10}, {10, 0, 5}, {10, 0, 0}});
    glm::vec3 query(9.5f, 0, 3);
    EXPECT_NEAR(path.GetClosestDistanceAlongPath(query), path.Length() - 3.0f, kTol);
    ExpectNear(path.GetClosestPointOnPath(query), {10, 0, 3}, kTol);
}

// Round trip on curved paths: the closest distance of a point on the path is its own
// distance. Catches any disagreement between the forward and the inverse mapping.
TEST(BezierPathRoundTripTest, ClosestDistanceOfAPointOnThePathIsItsDistance) {
    const BezierPath paths[] = {
        BezierPath({{0, 0, 0}, {3, 0, 6}, {-2, 1, 12}, {4, 3, 20}, {0, 0, 30}}),
        BezierPath({{0, 0, 0}, {5, 0, 5}, {0, 0, 10}, {-5, 0, 5}}, true),
    };
    for (const BezierPath& path : paths) {
        float length = path.Length();
        for (int i = 1; i < 200; ++i) {
            float d = length * static_cast<float>(i) / 200.0f;
            SCOPED_TRACE(d);
            glm::vec3 p = path.GetPointAtDistance(d, Rule::Stop);
            EXPECT_NEAR(path.GetClosestDistanceAlongPath(p), d, 2e-3f);
            ExpectNear(path.GetClosestPointOnPath(p), p, 1e-3f);
        }
    }
}

// ---------------------------------------------------------------------------------------
// A closed loop through eight points of a circle of radius 5.

class ClosedLoopTest : public ::testing::Test {
protected:
    static constexpr int kAnchors = 8;
    static constexpr float kRadius = 5.0f;

    static glm::vec3 Anchor(int k) {
        float a = 6.2831853f * static_cast<float>(k) / kAnchors;
        return {kRadius * std::sin(a), 0.0f, kRadius * std::cos(a)};
    }
    static std::vector<glm::vec3> Anchors() {
        std::vector<glm::vec3> points;
        for (int k = 0; k < kAnchors; ++k)
            points.push_back(Anchor(k));
        return points;
    }

    BezierPath path{Anchors(), true};
};

TEST_F(ClosedLoopTest, IsAClosedSmoothCircle) {
    EXPECT_EQ(path.SegmentCount(), static_cast<std::size_t>(kAnchors));
    ExpectNear(path.StartPoint(), path.EndPoint(), 1e-5f);
    EXPECT_NEAR(path.Length(), 6.2831853f * kRadius, 6.2831853f * kRadius * 0.01f);

    // Every segment is the same shape, so anchor k sits at k eighths of the length, and the
    // path stays on the circle in between.
    float length = path.Length();
    for (int k = 0; k < kAnchors; ++k) {
        ExpectNear(path.GetPointAtDistance(length * k / kAnchors), Anchor(k), kTol);
    }
    for (int i = 0; i < 64; ++i) {
        glm::vec3 p = path.GetPointAtDistance(length * static_cast<float>(i) / 64.0f);
        EXPECT_NEAR(glm::length(p), kRadius, kRadius * 0.01f);
    }
}

TEST_F(ClosedLoopTest, IsSmoothAcrossTheSeam) {
    float length = path.Length();
    glm::vec3 atStart = path.GetDirectionAtDistance(0.0f);
    EXPECT_GT(glm::dot(atStart, path.GetDirectionAtDistance(length - 0.01f)), 0.999f);
    EXPECT_GT(glm::dot(atStart, path.GetDirectionAtDistance(0.01f)), 0.999f);
    // It leaves its start heading for anchor 1, at +x.
    ExpectNear(atStart, {1, 0, 0}, 1e-3f);
}

TEST_F(ClosedLoopTest, LoopRuleWrapsOntoTheSameCircle) {
    float length = path.Length();
    for (float d : {0.5f, 7.0f, 20.0f}) {
        ExpectNear(path.GetPointAtDistance(d + length), path.GetPointAtDistance(d), 1e-3f);
        ExpectNear(path.GetPointAtDistance(d - 2 * length), path.GetPointAtDistance(d), 1e-3f);
    }
}

TEST_F(ClosedLoopTest, ClosestDistanceOfPointsAroundTheLoop) {
    float length = path.Length();
    for (int k = 1; k < kAnchors; ++k) {
        // Outside and inside the circle, on the ray through anchor k.
        for (float scale : {1.6f, 0.4f}) {
            SCOPED_TRACE(testing::Message() << "anchor " << k << " scale " << scale);
            EXPECT_NEAR(path.GetClosestDistanceAlongPath(Anchor(k) * scale), length * k / kAnchors,
                        kTol);
        }
    }
}

// ---------------------------------------------------------------------------------------

TEST(BezierPathRotationTest, LooksAlongTheDirectionWithYUp) {
    const glm::vec3 directions[] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {0.6f, 0.8f, 0}, {0, 1, 0}};
    for (const glm::vec3& dir : directions) {
        SCOPED_TRACE(testing::Message() << dir.x << "," << dir.y << "," << dir.z);
        BezierPath path({{1, 2, 3}, glm::vec3(1, 2, 3) + dir * 4.0f});
        glm::quat q = path.GetRotationAtDistance(1.0f);
        ExpectNear(q * glm::vec3(0, 0, 1), dir, 1e-4f);
        glm::vec3 up = q * glm::vec3(0, 1, 0);
        EXPECT_NEAR(glm::dot(up, dir), 0.0f, 1e-4f);
        // Up leans to world +y wherever the direction allows it; the right axis stays level.
        if (std::abs(dir.y) < 0.99f) {
            EXPECT_GT(up.y, 0.0f);
            EXPECT_NEAR((q * glm::vec3(1, 0, 0)).y, 0.0f, 1e-4f);
        }
    }
}

struct TooFewCase {
    std::size_t count;
    bool closed;
};

TEST(BezierPathErrorsTest, TooFewPointsAreRejected) {
    const TooFewCase cases[] = {{0, false}, {1, false}, {0, true}, {2, true}};
    for (const TooFewCase& c : cases) {
        std::vector<glm::vec3> points;
        for (std::size_t i = 0; i < c.count; ++i)
            points.push_back({0, 0, static_cast<float>(i)});
        EXPECT_THROW(BezierPath(points, c.closed), std::invalid_argument)
            << c.count << " points, closed " << c.closed;
    }
}

TEST(BezierPathErrorsTest, FailedRebuildKeepsThePreviousBuild) {
    BezierPath path({{0, 0, 0}, {0, 0, 10}});
    EXPECT_THROW(path.SetPoints({{0, 0, 0}}, false), std::invalid_argument);
    EXPECT_NEAR(path.Length(), 10.0f, 1e-4f);
}

TEST(BezierPathErrorsTest, QueriesOnAnUnbuiltPathFail) {
    BezierPath path;
    EXPECT_FALSE(path.IsBuilt());
    EXPECT_THROW(path.Length(), InvalidOperationError);
    EXPECT_THROW(path.GetPointAtDistance(0.0f), InvalidOperationError);
    EXPECT_THROW(path.GetClosestDistanceAlongPath({0, 0, 0}), InvalidOperationError);
}

// Coordinates far from the origin overflow the squares and sums of a float query. Whatever
// the path and the point, the answer stays a distance along the path (and inside its table).
TEST(BezierPathEdgeTest, HugeCoordinatesStillGiveADistanceAlongThePath) {
    const float huge = 1e20f;
    const std::vector<std::vector<glm::vec3>> paths = {
        {{0, 0, 0}, {0, 0, huge}},
        {{-huge, 0, 0}, {0, 0, huge}, {huge, 0, 0}},
        {{0, 0, 0}, {0, 0, 10}, {huge, huge, huge}, {0, 0, 20}},
        {{0, 0, 0}, {0, 0, 10}, {5, 0, 20}},
    };
    const glm::vec3 queries[] = {{0, 0, 0},          {0, 0, 5},
                                 {huge, 0, 0},       {-huge, -huge, huge},
                                 {3e38f, 0, -3e38f}, {0, 1e30f, 0}};
    for (std::size_t i = 0; i < paths.size(); ++i) {
        BezierPath path(paths[i]);
        const float length = path.Length();
        for (const glm::vec3& q : queries) {
            SCOPED_TRACE(testing::Message()
                         << "path " << i << ", point " << q.x << " " << q.y << " " << q.z);
            const float d = path.GetClosestDistanceAlongPath(q);
            EXPECT_FALSE(std::isnan(d));
            EXPECT_GE(d, 0.0f);
            EXPECT_LE(d, length);
            path.GetClosestPointOnPath(q);
        }
    }
    // Anchors 1e20 apart are still measured: the length is finite, the start is at 0.
    BezierPath far({{0, 0, 0}, {0, 0, huge}});
    EXPECT_NEAR(far.Length(), huge, huge * 1e-4f);
    EXPECT_EQ(far.GetClosestDistanceAlongPath({0, 0, -5}), 0.0f);
    BezierPath road({{0, 0, 0}, {0, 0, 10}, {5, 0, 20}});
    for (float d : {std::nanf(""), INFINITY, -INFINITY}) {
        const glm::vec3 at = road.GetPointAtDistance(d, Rule::Stop);
        EXPECT_FALSE(std::isnan(at.x) || std::isnan(at.y) || std::isnan(at.z)) << d;
    }
}

TEST(BezierPathEdgeTest, CoincidentAnchorsStillGiveADirection) {
    BezierPath path({{0, 0, 0}, {0, 0, 5}, {0, 0, 5}, {0, 0, 10}});
    EXPECT_NEAR(path.Length(), 10.0f, 1e-4f);
    for (float d : {0.0f, 5.0f, 10.0f}) {
        ExpectNear(path.GetDirectionAtDistance(d, Rule::Stop), {0, 0, 1}, 1e-4f);
    }
}

// ---------------------------------------------------------------------------------------
// Authoring: a data reader fills "points" and "closed" through Reflect, then Rebuild.

class PathWriter : public NullFieldVisitor {
public:
    std::vector<glm::vec3> points;
    bool closed = false;
    std::vector<std::string> seen;

    std::size_t BeginArray(std::string_view name, std::size_t) override {
        seen.emplace_back(name);
        _next = 0;
        return points.size();
    }
    void Field(std::string_view, glm::vec3& v) override { v = points.at(_next++); }
    void Field(std::string_view name, bool& v) override {
        seen.emplace_back(name);
        v = closed;
    }

private:
    std::size_t _next = 0;
};

TEST(BezierPathReflectTest, AuthoredFieldsRebuildThePath) {
    BezierPath path({{0, 0, 0}, {0, 0, 1}});
    PathWriter writer;
    writer.points = {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}};
    writer.closed = true;
    path.Reflect(writer);
    path.Rebuild();

    EXPECT_EQ(writer.seen, (std::vector<std::string>{"points", "closed"}));
    EXPECT_TRUE(path.IsClosed());
    EXPECT_EQ(path.Points(), writer.points);
    EXPECT_EQ(path.SegmentCount(), 4u);
    EXPECT_GT(path.Length(), 12.0f);
}

// ---------------------------------------------------------------------------------------

TEST(BezierPathAllocationTest, QueriesAllocateNothing) {
    BezierPath path({{0, 0, 0}, {3, 0, 6}, {-2, 1, 12}, {4, 3, 20}}, true);
    AllocationCounter counter;
    float sum = 0.0f;
    for (Rule rule : {Rule::Loop, Rule::Reverse, Rule::Stop}) {
        sum += path.GetPointAtDistance(7.0f, rule).x;
        sum += path.GetDirectionAtDistance(-7.0f, rule).y;
        sum += path.GetRotationAtDistance(70.0f, rule).w;
    }
    sum += path.GetClosestDistanceAlongPath({1, 1, 1});
    sum += path.GetClosestPointOnPath({1, 1, 1}).z;
    sum += path.Length();
    EXPECT_EQ(counter.Count(), 0);
    EXPECT_TRUE(std::isfinite(sum));
}

}  // namespace
}  // namespace platform
