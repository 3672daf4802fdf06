// The finish route's geometry: element lengths and end points, the helix, which element a
// distance falls on (boundaries, beyond the ends, after the turn back), how far a snake climbs
// and the authoring errors.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "FinishRoute.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"

using namespace game;
using finish_tests::BuildRoute;

namespace {

constexpr float kEps = 1e-4f;

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, kEps) << what;
    EXPECT_NEAR(actual.y, expected.y, kEps) << what;
    EXPECT_NEAR(actual.z, expected.z, kEps) << what;
}

class FinishPathTest : public ::testing::Test {
protected:
    platform::Scene scene{"FinishPathTest"};
};

TEST_F(FinishPathTest, HelixLengthAndEndPointsFollowItsTurnsRadiusAndRise) {
    platform::Node* n = scene.CreateNode("Helix");
    n->SetPosition({2.0f, 1.0f, 3.0f});
    auto* helix = n->AddComponent<ScrewPathElement>();
    helix->_turnCount = 1.5f;
    helix->_radius = 0.5f;
    helix->_verticalStep = 2.0f;
    helix->_startPointAngle = 0.0f;
    helix->Rebuild();
    const float pi = 3.14159265f;
    EXPECT_NEAR(helix->Length(), 1.5f * std::sqrt(4.0f + pi * pi), kEps);
    ExpectNear(helix->StartPoint(), {2.5f, 1.0f, 3.0f}, "start: radius along +x at angle 0");
    // One and a half turns: opposite side, three metres up.
    ExpectNear(helix->EndPoint(), {1.5f, 4.0f, 3.0f}, "end");
    ExpectNear(helix->GetPointAtDistance(helix->Length()), helix->EndPoint(), "point at length");
    // Past the start the helix carries on below it.
    EXPECT_LT(helix->GetPointAtDistance(-1.0f).y, 1.0f);
    const glm::vec3 d = helix->GetDirectionAtDistance(helix->Length());
    EXPECT_NEAR(glm::length(d), 1.0f, kEps);
    EXPECT_GT(d.y, 0.0f) << "the direction at the end still climbs";
}

TEST_F(FinishPathTest, PlatformsJoinTheRampsAndTheRouteAddsTheirLengths) {
    auto route = BuildRoute(scene, {3.0f, 5.0f, 7.0f});
    const float helix = std::sqrt(finish_tests::kStep * finish_tests::kStep +
                                  std::pow(ScrewPathElement::TWO_PI * finish_tests::kRadius, 2.0f));
    ASSERT_EQ(route.path->ElementsCount(), 5);
    EXPECT_NEAR(route.platforms[0]->Length(), 3.0f, kEps);
    EXPECT_NEAR(route.platforms[1]->Length(), 5.0f, kEps);
    EXPECT_NEAR(route.ramps[0]->Length(), helix, kEps);
    EXPECT_NEAR(route.path->Length(), 15.0f + 2.0f * helix, kEps);
    // A platform begins where the ramp before it ends, one rise higher.
    ExpectNear(route.platforms[1]->StartPoint(), route.ramps[0]->EndPoint(), "joint");
    ExpectNear(route.ramps[0]->EndPoint(), {0.0f, 2.0f, 3.0f}, "ramp end");
    ExpectNear(route.path->StartPoint(), {0.0f, 0.0f, 0.0f}, "route start");
    ExpectNear(route.path->EndPoint(), {0.0f, 4.0f, 15.0f}, "route end");
    ExpectNear(route.platforms[0]->GetDirectionAtDistance(1.0f), {0.0f, 0.0f, 1.0f}, "along +z");
}

TEST_F(FinishPathTest, ElementAtDistanceTakesBoundariesOnTheEarlierElementAndClampsTheEnds) {
    auto route = BuildRoute(scene, {3.0f, 5.0f, 7.0f});
    FinishPath& path = *route.path;
    const float h = route.ramps[0]->Length();
    struct Case {
        float distance;
        int element;
    } cases[] = {{-2.0f, 0},    {0.0f, 0},     {3.0f, 0},     {3.001f, 1}, {3.0f + h, 1},
                 {4.0f + h, 2}, {8.0f + h, 2}, {8.1f + h, 3}, {1000.0f, 4}};
    for (const Case& c : cases)
        EXPECT_EQ(path.GetElementIndexAtDistance(c.distance), c.element) << c.distance;
    // On a boundary the earlier element answers, at its end.
    ExpectNear(path.GetPointAtDistance(3.0f), route.platforms[0]->EndPoint(), "boundary");
    // Beyond the route: the end of the last element, with its direction.
    ExpectNear(path.GetPointAtDistance(1000.0f), path.EndPoint(), "beyond the end");
    ExpectNear(path.GetDirectionAtDistance(1000.0f), {0.0f, 0.0f, 1.0f}, "direction at the end");
    // Before the route a platform answers its start.
    ExpectNear(path.GetPointAtDistance(-2.0f), path.StartPoint(), "before the start");
    EXPECT_TRUE(path.IsInLastElement(path.Length()));
    EXPECT_FALSE(path.IsInLastElement(8.0f + h));
}

TEST_F(FinishPathTest, AfterTheTurnBackEarlierDistancesWindOnTheRampBeforeThePlatform) {
    auto route = BuildRoute(scene, {3.0f, 5.0f, 7.0f, 9.0f});
    FinishPath& path = *route.path;
    const float h = route.ramps[0]->Length();
    const float startOf4 = 3.0f + 5.0f + 2.0f * h;
    const float startOf5 = startOf4 + 7.0f;
    path.ClampElements(startOf5 + h * 0.5f);  // inside element 5, the third ramp
    for (float d : {0.0f, 2.0f, startOf4 - 1.0f, startOf4 + 3.0f}) {
        EXPECT_EQ(path.GetElementIndexAtDistance(d), 4) << d;
        // Element 4 is a platform: a negative local distance stops at its start.
        const glm::vec3 expected = d < startOf4
                                       ? route.platforms[2]->StartPoint()
                                       : route.platforms[2]->GetPointAtDistance(d - startOf4);
        ExpectNear(path.GetPointAtDistance(d), expected, "pinned to element 4");
    }
    EXPECT_EQ(path.GetElementIndexAtDistance(startOf5 + 1.0f), 5) << "later elements are kept";
}

TEST_F(FinishPathTest, ClimbStopsOnTheFirstPlatformThatHoldsTheSnakeWithRoomToSpare) {
    auto route = BuildRoute(scene, {3.0f, 5.0f, 7.0f});
    FinishPath& path = *route.path;
    const float h = route.ramps[0]->Length();
    const float offset = 0.5f;
    struct Case {
        float snake;
        float expected;
    } cases[] = {
        {2.0f, 2.0f},             // fits on platform 0: head stops at 0 + 2
        {2.6f, 3.0f + h + 2.6f},  // 3 - 2.6 is not more than 0.5: on to platform 2
        {4.4f, 3.0f + h + 4.4f},
        {6.0f, 15.0f + 2.0f * h},  // held by the last platform: the whole route
        {6.6f, 15.0f + 2.0f * h},  // no platform holds it: the whole route
        {40.0f, 15.0f + 2.0f * h},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(path.GetMaxDistance(c.snake, offset), c.expected, kEps) << c.snake;
    // The final element a body lies on, counted as the ramp it climbs.
    EXPECT_EQ(path.GetFinalPathElementIndex(1.0f), 0);
    EXPECT_EQ(path.GetFinalPathElementIndex(3.0f + h * 0.5f), 1);
    EXPECT_EQ(path.GetFinalPathElementIndex(3.0f + h + 1.0f), 1);
    EXPECT_EQ(path.GetFinalPathElementIndex(1000.0f), 0);
    EXPECT_EQ(path.MaxReportedMultiplier(), 2);
    EXPECT_EQ(FinishPath::MaxReportedMultiplier(11), 5);
    EXPECT_EQ(FinishPath::MaxReportedMultiplier(1), 1);
}

TEST_F(FinishPathTest, AuthoringErrorsNameTheProblem) {
    platform::Node* n = scene.CreateNode("Odd");
    n->SetActive(false);
    auto* line = n->AddComponent<LinePathElement>();
    line->_secondBasePoint._fromComponent = n->AddComponent<FinishPath>();
    try {
        line->Rebuild();
        FAIL() << "a base point naming something else is refused";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "\"From Component\" must inherit IPathElement interface");
    }
    platform::Node* empty = scene.CreateNode("Empty");
    empty->SetActive(false);
    auto* path = empty->AddComponent<FinishPath>();
    try {
        path->Rebuild();
        FAIL() << "a route with no elements is refused";
    } catch (const platform::DataError& e) {
        EXPECT_NE(std::string(e.what()).find("_elements"), std::string::npos) << e.what();
    }
    path->_elements = {scene.CreateNode("Plain")};
    EXPECT_THROW(path->Rebuild(), platform::DataError) << "a node without a path element";
}

}  // namespace
