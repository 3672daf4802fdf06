#include <gtest/gtest.h>

#include "level/Food.h"
#include "snake/body/NodesScaleEffect.h"

using namespace game;

namespace {

struct BulgeCase {
    int minLevel, maxLevel;
    float speedMin, speedMax;
    int snakeLevel;
    float snakeLength;
    float bodyLengthsPerSecond;
};

class FoodBulgeTest : public ::testing::TestWithParam<BulgeCase> {};

TEST_P(FoodBulgeTest, TheBulgeSpeedIsTheLevelsWorldSpeedOverTheBodyLength) {
    const BulgeCase& c = GetParam();
    Food food;
    food._minLevel = c.minLevel;
    food._maxLevel = c.maxLevel;
    food._effectSpeedMin = c.speedMin;
    food._effectSpeedMax = c.speedMax;
    auto effect = food.GetScaleEffect(c.snakeLength, c.snakeLevel);
    ASSERT_NE(effect, nullptr);
    EXPECT_NEAR(effect->Speed(), c.bodyLengthsPerSecond, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, FoodBulgeTest,
    ::testing::Values(BulgeCase{1, 10, 5, 15, 20, 30, 0.5f},          // past the top: fastest
                      BulgeCase{1, 10, 5, 15, 10, 30, 0.5f},          // at the top
                      BulgeCase{1, 10, 5, 15, 1, 30, 5.0f / 30.0f},   // at the bottom
                      BulgeCase{1, 10, 5, 15, 0, 10, 0.5f},           // below: slowest
                      BulgeCase{1, 11, 5, 15, 6, 20, 10.0f / 20.0f},  // half way
                      BulgeCase{4, 4, 5, 15, 9, 10, 0.5f}));          // one level: slowest

TEST(Food, TheBulgeCarriesTheAuthoredPeakAndWidth) {
    Food food;
    food._effectSpeedMin = 8.0f;  // a level-1 snake 10 long: 0.8 body lengths per second
    food._maxEffectScale = 0.8f;
    food._effectDistance = 0.2f;
    auto effect = food.GetScaleEffect(10.0f, 1);
    // Starting centred half its width ahead of the head, after 0.5 s its centre is at 0.3.
    effect->UpdateTime(0.5f);
    EXPECT_NEAR(effect->GetEffectScale(0.3f), 1.8f, 1e-5f);
    EXPECT_NEAR(effect->GetEffectScale(0.35f), 1.4f, 1e-5f);
    EXPECT_NEAR(effect->GetEffectScale(0.45f), 1.0f, 1e-5f);
}

}  // namespace
