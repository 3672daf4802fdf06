#include <gtest/gtest.h>

#include "snake/control/PushSnakeBehaviour.h"

using game::PushSnakeBehaviour;

namespace {

struct PushDirectionCase {
    glm::vec3 report;  // from the obstacle toward the head
    glm::vec3 push;
    float strength;
};

TEST(PushSnakeBehaviour, PushesAwayFromASideObstacleAndBackFromAnythingElse) {
    constexpr float side = 0.4f;
    constexpr float back = 9.0f;
    const PushDirectionCase cases[] = {
        {{-0.7f, 0.0f, 0.7f}, {-1, 0, 0}, side},  // obstacle right of the head
        {{0.7f, 0.0f, 0.7f}, {1, 0, 0}, side},    // obstacle left of the head
        {{-1.0f, 0.0f, 0.0f}, {-1, 0, 0}, side},
        {{0.0f, 0.0f, 1.0f}, {0, 0, -1}, back},  // straight ahead
        {{0.0f, 0.0f, -1.0f}, {0, 0, -1}, back},
        {{0.0f, 0.0f, 0.0f}, {0, 0, -1}, back},  // no direction at all
    };
    for (const PushDirectionCase& k : cases) {
        float strength = -1.0f;
        glm::vec3 push = PushSnakeBehaviour::GetPushDirection(k.report, side, back, strength);
        EXPECT_EQ(push, k.push) << k.report.x << "," << k.report.z;
        EXPECT_EQ(strength, k.strength) << k.report.x << "," << k.report.z;
    }
}

}  // namespace
