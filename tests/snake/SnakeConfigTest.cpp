/*
 * Exercises the snake's tuning values from JSON to derived numbers: the shipped asset must have a
 * usable body shape, bad records must fail with an error that names source and field, and lengths
 * must turn into node counts and suction speeds. Most tests pass a few overrides to MakeConfig,
 * which supplies the other fields, and they share no state. The enemy tests cover a limit that
 * spans two records and a copied config that is changed without affecting its source.
 */
#include <gtest/gtest.h>

#include <string>

#include "SnakeTestSupport.h"
#include "framework/configs/GameConfig.h"
#include "platform/assets/Assets.h"
#include "platform/assets/JsonReader.h"
#include "platform/core/Errors.h"

using namespace game;
using snake_tests::MakeConfig;

namespace {

TEST(SnakeConfig, AuthoredBodyLoadsAndHasTheIntendedShape) {
    platform::Assets assets(COILRUN_ASSET_DIR);
    const SnakeConfig& c = assets.Load<GameConfig>("Configs/GameConfig")->SnakeConfig();
    EXPECT_GT(c.InitNodesCount(), 1);
    EXPECT_GT(c.LengthForOneLevel(), 0);
    EXPECT_GT(c.MaxNodesCount(), c.InitNodesCount());
    EXPECT_GE(c.VerticesInNode(), 8);
    EXPECT_GT(c.WigglingAmplitude(), 0.0f);
    // Thickest a little behind the head, tapering all the way to a thin tail.
    const float head = c.GetNodeScale(0.0f), shoulder = c.GetNodeScale(0.1f),
                tail = c.GetNodeScale(1.0f);
    EXPECT_GT(shoulder, head);
    EXPECT_LT(tail, 0.5f * shoulder);
    // Sampling starts at the shoulder because the scale still rises before 0.1. Equal neighbours
    // pass, so the curve may have flat stretches.
    for (float t = 0.1f; t < 1.0f; t += 0.05f)
        EXPECT_GE(c.GetNodeScale(t), c.GetNodeScale(t + 0.05f)) << t;
}

TEST(SnakeConfig, ReadingRefusesASpacingThatCannotMakeNodes) {
    try {
        MakeConfig({{"_nodeDistance", 0}});
        // FAIL returns from the test, so the checks after the try block run only if this spacing
        // was refused.
        FAIL() << "no error";
    } catch (const platform::DataError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("test-snake-config"), std::string::npos) << message;
        EXPECT_NE(message.find("_nodeDistance"), std::string::npos) << message;
    }
    EXPECT_THROW(MakeConfig({{"_verticesInNode", 0}}), platform::DataError);
    // An unknown key is an error too, so a misspelt field name cannot silently leave a default in
    // place.
    EXPECT_THROW(MakeConfig({{"_unknownField", 1}}), platform::DataError);
}

struct SizeCase {
    nlohmann::json overrides;
    const char* field;
    const char* problem;
};

// Every count the body is sized from is bounded on load, so data cannot ask for gigabytes.
TEST(SnakeConfig, CountsTheBodyIsSizedFromAreBoundedOnLoad) {
    // The limit is on nodes, so the longest length follows from the spacing: 2048 * 0.5 = 1024. A
    // spacing of 1e-30 is positive and passes by itself, but dividing the default maximum length
    // by it gives far too many nodes, which is why that case expects the error on _maxLength.
    const SizeCase cases[] = {
        {{{"_verticesInNode", 100000000}},
         "_verticesInNode",
         "must be from 1 to 128, got 100000000"},
        {{{"_maxLength", 1e9}},
         "_maxLength",
         "must be from 0 to 1024 (2048 nodes at a spacing of 0.5)"},
        {{{"_lengthForOneLevel", 1e30}}, "_lengthForOneLevel", "2048 nodes"},
        {{{"_lengthForFirstLevel", -5}}, "_lengthForFirstLevel", "got -5"},
        {{{"_nodeDistance", 1e-30}}, "_maxLength", "2048 nodes"},
        {{{"_defaultLevel", 2000000000}}, "_defaultLevel", "must be from 0 to 100000"},
        {{{"_defaultLevel", -1}}, "_defaultLevel", "got -1"},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.overrides.dump());
        try {
            MakeConfig(c.overrides);
            // Unlike FAIL, this does not return, so the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const platform::DataError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("test-snake-config"), std::string::npos) << message;
            // The quotes around the name make it match in full, not as part of a longer field
            // name.
            EXPECT_NE(message.find(std::string("field \"") + c.field + "\""), std::string::npos)
                << message;
            EXPECT_NE(message.find(c.problem), std::string::npos) << message;
        }
    }
    // The largest body allowed still loads.
    EXPECT_EQ(MakeConfig({{"_maxLength", 1024}, {"_verticesInNode", 128}}).MaxNodesCount(), 2048);
}

TEST(SnakeConfig, EnemyLengthsAreBoundedWithTheSnakesSpacing) {
    GameConfig config;
    // The enemies' record gives a length but no spacing, so its limit has to come from the snake's
    // _nodeDistance beside it.
    const nlohmann::json j = {{"_snakeConfig", {{"_nodeDistance", 0.5}}},
                              {"_globalEnemiesConfig", {{"_maxLength", 1e8}}}};
    try {
        platform::JsonReader::ReadRecord(j, config,
                                         platform::DataLocation{"GameConfig.json", {}, {}});
        ADD_FAILURE() << "no error";
    } catch (const platform::DataError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "GameConfig.json: field \"_globalEnemiesConfig._maxLength\": must be from 0 to "
                  "1024 (2048 nodes at a spacing of 0.5), got 100000000");
    }
}

struct SuctionCase {
    float length;
    float expected;
};

class SuctionSpeedTest : public ::testing::TestWithParam<SuctionCase> {};

// Base length 5, maximum 25, speeds 10 to 30.
TEST_P(SuctionSpeedTest, SpeedRisesWithLengthBetweenTheBaseAndTheMaximum) {
    // The speed is interpolated over the length range and held at its ends. Length 15 is (15 - 5)
    // / (25 - 5) = 0.5 of the way, giving 10 + 0.5 * 20 = 20; length 0 stays at 10 and length 90
    // at 30.
    SnakeConfig c =
        MakeConfig({{"_maxLength", 25}, {"_minSuctionSpeed", 10}, {"_maxSuctionSpeed", 30}});
    EXPECT_FLOAT_EQ(c.GetSuctionSpeed(GetParam().length), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SuctionSpeedTest,
                         ::testing::Values(SuctionCase{0, 10}, SuctionCase{5, 10},
                                           SuctionCase{15, 20}, SuctionCase{25, 30},
                                           SuctionCase{90, 30}));

TEST(SnakeConfig, SuctionSpeedWithEqualLengthsIsTheMinimum) {
    // The maximum equals the base length of 5, so the range to interpolate over is zero. The
    // result must be the minimum speed, even for a length far beyond both, and not a division by
    // zero.
    SnakeConfig c =
        MakeConfig({{"_maxLength", 5}, {"_minSuctionSpeed", 10}, {"_maxSuctionSpeed", 30}});
    EXPECT_FLOAT_EQ(c.GetSuctionSpeed(100.0f), 10.0f);
}

// The enemy settings' read-only properties, as the enemies' record has them.
struct EnemySettings {
    float WidthForTheOneLevel() const { return 0.05f; }
    float LengthForTheOneLevel() const { return 2.0f; }
    float MaxWidth() const { return 3.0f; }
    float MaxLength() const { return 12.0f; }
    const platform::Curve& WigglingDampingCurve() const { return curve; }
    float WigglingFrequency() const { return 4.0f; }
    float WigglingAmplitude() const { return 0.25f; }
    platform::Curve curve = platform::Curve::Constant(0.5f);
};

TEST(SnakeConfig, EnemyCopyIsOverriddenWithoutTouchingTheOriginal) {
    const SnakeConfig player = MakeConfig();
    SnakeConfig enemy(player);
    // The settings object is a temporary that is gone after this statement, yet its curve is
    // evaluated below, so the config must hold its own copy of the curve.
    enemy.OverrideWithEnemySettings(EnemySettings{});
    enemy.SetDefaultLevel(7);

    EXPECT_FLOAT_EQ(enemy.WidthForOneLevel(), 0.05f);
    EXPECT_EQ(enemy.LengthForOneLevel(), 4);  // 2 / 0.5
    EXPECT_FLOAT_EQ(enemy.MaxSnakeScale(), 3.0f);
    EXPECT_EQ(enemy.MaxNodesCount(), 24);
    EXPECT_FLOAT_EQ(enemy.WigglingDampingCurve().Evaluate(0.3f), 0.5f);
    EXPECT_FLOAT_EQ(enemy.WigglingFrequency(), 4.0f);
    EXPECT_FLOAT_EQ(enemy.WigglingAmplitude(), 0.25f);
    EXPECT_EQ(enemy.DefaultLevel(), 7);
    EXPECT_EQ(enemy.InitNodesCount(), player.InitNodesCount());  // not an enemy setting

    // These are MakeConfig's defaults; one of the enemy's values here would mean the copy shares
    // state with its source.
    EXPECT_FLOAT_EQ(player.WidthForOneLevel(), 0.1f);
    EXPECT_EQ(player.LengthForOneLevel(), 10);
    EXPECT_EQ(player.MaxNodesCount(), 100);
    EXPECT_EQ(player.DefaultLevel(), 1);
}

}  // namespace
