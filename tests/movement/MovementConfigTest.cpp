// The movement tuning as authored: the shipped values fit the snake, and values the steering
// cannot work with are refused at load with the file and field named.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MovementTestSupport.h"
#include "framework/configs/GameConfig.h"
#include "platform/assets/Assets.h"
#include "platform/core/Errors.h"

using namespace movement_tests;

namespace {

TEST(MovementConfig, TheShippedSnakeRestsOnTheRoadAtItsStartingSize) {
    platform::Assets assets(COILRUN_ASSET_DIR);
    auto config = assets.Load<game::GameConfig>("Configs/GameConfig");
    const game::MovementConfig& movement = config->MovementConfig();
    // The ground cast holds the root at the hover height plus its box's half height (0.1);
    // the body tube is centred on the root.
    EXPECT_NEAR(movement.GroundDistance() + 0.1f, config->SnakeConfig().Diameter() * 0.5f, 1e-4f);
    EXPECT_GT(movement.ForwardSpeed(), 0.0f);
    EXPECT_GT(movement.RaycastHeightOffset(), config->SnakeConfig().Diameter() * 0.5f)
        << "ground rays start above the body";
}

TEST(MovementConfig, ValuesTheSteeringCannotUseAreRefusedNamingFileAndField) {
    struct Case {
        const char* field;
        float value;
        const char* problem;
    };
    const std::vector<Case> cases = {
        {"_pushDuration", 0.0f, "must be greater than 0, got 0"},
        {"_raycastHeightOffset", -1.0f, "must not be negative, got -1"},
        {"_groundDistance", -0.5f, "must not be negative, got -0.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        nlohmann::json j = {{c.field, c.value}};
        game::MovementConfig config;
        try {
            platform::JsonReader::ReadRecord(
                j, config, platform::DataLocation{"Configs/GameConfig.json", {}, {}});
            ADD_FAILURE() << "accepted";
        } catch (const platform::DataError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("Configs/GameConfig.json"), std::string::npos) << message;
            EXPECT_NE(message.find(c.field), std::string::npos) << message;
            EXPECT_NE(message.find(c.problem), std::string::npos) << message;
        }
    }
}

TEST(MovementConfig, AnEnemysCopyChangesItsOwnSpeedOnly) {
    const game::MovementConfig shared = MakeConfig({{"_pushCurve", {{"keys", {{0, 0.5, 0, 0}}}}}});
    game::MovementConfig enemy(shared);
    enemy.SetForwardSpeed(3.0f);
    EXPECT_EQ(shared.ForwardSpeed(), 12.0f);
    EXPECT_EQ(enemy.ForwardSpeed(), 3.0f);
    EXPECT_EQ(enemy.PushCurve().Evaluate(0.3f), 0.5f);
    EXPECT_EQ(enemy.RoadWidth(), shared.RoadWidth());
}

}  // namespace
