// The player snake's obstacle sensor on a snake spawned at the main menu: what it reports for
// the volumes placed ahead of its head, and what it ignores.
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/glm.hpp>
#include <vector>

#include "MenuSnake.h"
#include "level/Damager.h"
#include "level/Obstacle.h"
#include "level/ObstaclesController.h"
#include "platform/core/Layers.h"
#include "platform/physics/BoxCollider.h"
#include "snake/body/SnakeLevel.h"
#include "snake/body/SnakeModel.h"
#include "snake/body/SnakeView.h"
#include "snake/control/SnakeObstaclesTrigger.h"
#include "snake/control/SnakeTriggers.h"

using namespace game;
using testing_support::MenuSnake;

namespace {

struct Report {
    glm::vec3 direction;
    glm::vec3 closestPoint;
};

// Everything the sensor (and the hub, relaying it) reports while subscribed.
class Reports {
public:
    explicit Reports(MenuSnake& game) {
        _sensor = game.Root()->GetComponent<SnakeObstaclesTrigger>();
        _hub = game.Root()->GetComponent<SnakeTriggers>();
        _sensorToken =
            _sensor->OnObstaclesCollide.Subscribe([this](const glm::vec3& d, const glm::vec3& p) {
                sensor.push_back({d, p});
            });
        _hubToken =
            _hub->OnDetectObstacle.Subscribe([this](const glm::vec3& d, const glm::vec3& p) {
                hub.push_back({d, p});
            });
    }
    ~Reports() {
        _sensor->OnObstaclesCollide.Unsubscribe(&_sensorToken);
        _hub->OnDetectObstacle.Unsubscribe(&_hubToken);
    }
    void Clear() {
        sensor.clear();
        hub.clear();
    }

    std::vector<Report> sensor;
    std::vector<Report> hub;

private:
    SnakeObstaclesTrigger* _sensor;
    SnakeTriggers* _hub;
    platform::EventToken _sensorToken = 0;
    platform::EventToken _hubToken = 0;
};

// A box on the "Obstacles" layer, centred at `position`, under `parent` when given.
platform::Node& Box(MenuSnake& game, const char* name, const glm::vec3& position,
                    const glm::vec3& size, platform::Node* parent = nullptr) {
    platform::Node* node = game.Scene().CreateNode(name, parent);
    node->SetLayer(static_cast<int>(platform::LayerType::Obstacles));
    node->SetPosition(position);
    auto* box = node->AddComponent<platform::BoxCollider>();
    box->SetSize(size);
    return *node;
}

glm::vec3 ZoneCentre(MenuSnake& game) {
    const SnakeObstaclesTrigger& sensor = *game.Root()->GetComponent<SnakeObstaclesTrigger>();
    return sensor._raycastRoot->Position() + game.Root()->Forward() * sensor._detectionDistance;
}

TEST(ObstacleSensor, IsPartOfThePlayersHubAndSeesNothingOnAnOpenRoad) {
    MenuSnake game;
    ASSERT_TRUE(game.AtMenu());
    SnakeTriggers& hub = *game.Root()->GetComponent<SnakeTriggers>();
    SnakeObstaclesTrigger* sensor = game.Root()->GetComponent<SnakeObstaclesTrigger>();
    ASSERT_NE(sensor, nullptr) << "the player's template carries the sensor on its root";
    EXPECT_EQ(hub.ObstaclesTrigger(), sensor);
    const auto& list = hub.UpdateableTriggers();
    EXPECT_NE(std::find(list.begin(), list.end(), static_cast<ISnakeTrigger*>(sensor)), list.end());
    ASSERT_NE(sensor->_raycastRoot, nullptr);
    EXPECT_FLOAT_EQ(sensor->_raycastRoot->LossyScale().x,
                    game.Controller()->View().HeadTransform().LossyScale().x)
        << "the zone follows the head's width";

    // The snake's own body and root are in or near the zone's layers, and must not count.
    Reports reports(game);
    game.Frames(30);
    EXPECT_TRUE(reports.sensor.empty());
}

struct PushCase {
    const char* name;
    glm::vec3 offset;  // of the box's centre from the zone's centre
    glm::vec3 size;
    glm::vec3 direction;
};

void PrintTo(const PushCase& k, std::ostream* os) {
    *os << k.name;
}

class ObstacleSensorPush : public ::testing::TestWithParam<PushCase> {};

TEST_P(ObstacleSensorPush, ReportsTheDirectionFromTheObstacleTowardTheHead) {
    const PushCase& k = GetParam();
    MenuSnake game;
    ASSERT_TRUE(game.AtMenu());
    Reports reports(game);
    const glm::vec3 centre = ZoneCentre(game);
    platform::Node& wall = Box(game, "Wall", centre + k.offset, k.size);
    wall.AddComponent<Obstacle>();
    // The sensor runs before the controller in the frame, so its first report is made from
    // where the snake stood; the push it causes moves the snake afterwards.
    game.Frames(1);

    ASSERT_EQ(reports.sensor.size(), 1u);
    ASSERT_EQ(reports.hub.size(), 1u) << "the hub relays the report";
    const Report& r = reports.sensor.front();
    EXPECT_NEAR(glm::length(r.direction - k.direction), 0.0f, 1e-4f)
        << r.direction.x << " " << r.direction.y << " " << r.direction.z;
    // The closest point lies on the box, and the direction points from it to the centre.
    const glm::vec3 local = r.closestPoint - (centre + k.offset);
    EXPECT_LE(glm::abs(local.x), k.size.x * 0.5f + 1e-4f);
    EXPECT_LE(glm::abs(local.z), k.size.z * 0.5f + 1e-4f);
    if (k.direction == glm::vec3(0.0f))
        EXPECT_NEAR(glm::length(r.closestPoint - centre), 0.0f, 1e-4f);
    else
        EXPECT_NEAR(glm::length(glm::normalize(centre - r.closestPoint) - k.direction), 0.0f,
                    1e-4f);
    EXPECT_EQ(reports.hub.front().direction, r.direction);
    EXPECT_EQ(reports.hub.front().closestPoint, r.closestPoint);

    // Gone from the zone: the reports stop.
    wall.SetActive(false);
    game.Frames(1);
    reports.Clear();
    game.Frames(3);
    EXPECT_TRUE(reports.sensor.empty());
}

// The zone at level 1 is 1 × 0.5 × 0.3 around its centre.
INSTANTIATE_TEST_SUITE_P(
    Obstacles, ObstacleSensorPush,
    ::testing::Values(PushCase{"Ahead", {0, 0, 0.6f}, {2, 1, 1}, {0, 0, -1}},
                      PushCase{"Right", {1.2f, 0, 0}, {2, 1, 2}, {-1, 0, 0}},
                      PushCase{"Left", {-1.2f, 0, 0}, {2, 1, 2}, {1, 0, 0}},
                      PushCase{"CentreInside", {0.1f, 0, 0.2f}, {2, 1, 1}, {0, 0, 0}}),
    [](const ::testing::TestParamInfo<PushCase>& info) { return std::string(info.param.name); });

TEST(ObstacleSensor, AnObstacleThatStaysInTheZoneIsReportedEveryFrame) {
    MenuSnake game;
    ASSERT_TRUE(game.AtMenu());
    Reports reports(game);
    // Around the zone and far beyond it: the pushes it causes cannot take the snake out.
    platform::Node& wall = Box(game, "Block", ZoneCentre(game), glm::vec3(6, 3, 8));
    wall.AddComponent<Obstacle>();
    game.Frames(5);
    ASSERT_EQ(reports.sensor.size(), 5u);
    for (const Report& r : reports.sensor)
        EXPECT_EQ(r.direction, glm::vec3(0.0f)) << "the centre is inside: no direction";
}

TEST(ObstacleSensor, AVolumeWhoseParentIsAnObstacleGroupPushes) {
    MenuSnake game;
    ASSERT_TRUE(game.AtMenu());
    Reports reports(game);
    const glm::vec3 centre = ZoneCentre(game);
    platform::Node* group = game.Scene().CreateNode("Group");
    group->SetActive(false);
    group->AddComponent<ObstaclesController>();
    group->SetActive(true);
    Box(game, "Part", centre + glm::vec3(0, 0, 0.6f), glm::vec3(2, 1, 1), group);
    game.Frames(1);
    ASSERT_EQ(reports.sensor.size(), 1u);
    EXPECT_NEAR(glm::length(reports.sensor.front().direction - glm::vec3(0, 0, -1)), 0.0f, 1e-4f);
}

TEST(ObstacleSensor, IgnoresVolumesThatDoNotPush) {
    MenuSnake game;
    ASSERT_TRUE(game.AtMenu());
    Reports reports(game);
    const glm::vec3 at = ZoneCentre(game) + glm::vec3(0, 0, 0.6f);

    // A blade cuts but does not push.
    platform::Node& blade = Box(game, "Blade", at, glm::vec3(2, 1, 1));
    blade.AddComponent<Damager>();
    game.Frames(2);
    EXPECT_TRUE(reports.sensor.empty()) << "a volume that is no obstacle";
    blade.SetActive(false);

    // Only the volume and its parent are asked, not the ancestors above.
    platform::Node* group = game.Scene().CreateNode("Group");
    group->AddComponent<Obstacle>();
    platform::Node* holder = game.Scene().CreateNode("Holder", group);
    platform::Node& deep = Box(game, "Deep", at, glm::vec3(2, 1, 1), holder);
    game.Frames(2);
    EXPECT_TRUE(reports.sensor.empty()) << "an obstacle two levels up";
    deep.SetActive(false);

    // A pushing obstacle on a layer the sensor does not look at.
    platform::Node& ground = Box(game, "Ground", at, glm::vec3(2, 1, 1));
    ground.SetLayer(static_cast<int>(platform::LayerType::Ground));
    ground.AddComponent<Obstacle>();
    game.Frames(2);
    EXPECT_TRUE(reports.sensor.empty()) << "a layer outside the mask";
}

TEST(ObstacleSensor, TheZoneGrowsWithTheSnakesWidth) {
    MenuSnake game;
    ASSERT_TRUE(game.AtMenu());
    SnakePlayerController& c = *game.Controller();
    Reports reports(game);
    const glm::vec3 centre = ZoneCentre(game);
    platform::Node& head = c.View().HeadTransform();
    const float s = head.LossyScale().x;
    ASSERT_GT(s, 0.4f);
    // Just beside the zone (half width 0.5 s), well inside one three times as wide.
    platform::Node& wall =
        Box(game, "Wall", centre + glm::vec3(0.5f * s + 0.6f, 0, 0), glm::vec3(1, 1, 1));
    wall.AddComponent<Obstacle>();
    game.Frames(2);
    EXPECT_TRUE(reports.sensor.empty());

    head.SetLocalScale(head.LocalScale() * 3.0f);
    game.Frames(2);
    EXPECT_FALSE(reports.sensor.empty());
}

}  // namespace
