#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "app/GameComponents.h"
#include "framework/configs/GameConfig.h"
#include "level/LevelTestWorld.h"
#include "level/authoring/LevelValidator.h"
#include "platform/EngineComponents.h"
#include "platform/assets/Assets.h"

using namespace game;
using level_tests::LevelTestWorld;

namespace {

// Each expected problem is a set of fragments that one reported line must all contain.
using Expected = std::vector<std::vector<std::string>>;

struct CheckCase {
    const char* level;
    Expected problems;
};

bool Matches(const std::string& line, const std::vector<std::string>& fragments) {
    return std::all_of(fragments.begin(), fragments.end(),
                       [&](const std::string& f) { return line.find(f) != std::string::npos; });
}

class LevelValidatorTest : public ::testing::TestWithParam<CheckCase> {
protected:
    LevelTestWorld world;
};

TEST_P(LevelValidatorTest, ReportsEveryProblemOfTheLevelAtOnce) {
    const CheckCase& c = GetParam();
    LevelValidator validator(world.assets);
    std::vector<std::string> issues = validator.Check(c.level);
    std::string all;
    for (const auto& i : issues)
        all += "\n  " + i;
    ASSERT_EQ(issues.size(), c.problems.size()) << c.level << all;
    for (const auto& expected : c.problems) {
        EXPECT_TRUE(std::any_of(issues.begin(), issues.end(),
                                [&](const std::string& line) { return Matches(line, expected); }))
            << "no line with " << expected[0] << "... in:" << all;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LevelValidatorTest,
    ::testing::Values(
        CheckCase{"Levels/Good", {}},
        CheckCase{"Levels/UnknownPrefabs",
                  {{"Levels/UnknownPrefabs.json", "node \"UnknownPrefabs/Gate1\"",
                    "unknown prefab \"Prefabs/Gate\""},
                   {"node \"UnknownPrefabs/Group/Roadd\"", "unknown prefab \"Prefabs/Roadd\""}}},
        CheckCase{"Levels/NoPlayerRoot",
                  {{"Levels/NoPlayerRoot.json", "missing player root", "\"Start\""}}},
        CheckCase{"Levels/NoController", {{"Levels/NoController.json", "no LevelController"}}},
        CheckCase{"Levels/FoodOffRoad",
                  {{"node \"FoodOffRoad/Beside\"", "off the road"},
                   {"node \"FoodOffRoad/PastTheEnd\"", "off the road"},
                   {"node \"FoodOffRoad/Floating\"", "above the road"}}},
        // One row ends heading for the seam; the other for the left gate's middle.
        CheckCase{"Levels/FoodIntoGateSeam",
                  {{"node \"FoodIntoGateSeam/Choice\"", "\"IntoTheSeam\"",
                    "leads into the seam between two gates"}}},
        // A blade sweeping the whole road, and one that leaves its left lane free.
        CheckCase{"Levels/HazardWithoutLane",
                  {{"node \"HazardWithoutLane/FullSweep\"", "leaves no lane a snake can pass"}}},
        // Walls a snake cannot pass between, a food row heading for a block, a bigger enemy
        // beside a wall (the smaller one next to it is the one to eat), and a pad that drops
        // the snake in the water short of the road beyond. (The enemies lie still, asleep: the
        // check reads where they lie and where their paths end.)
        CheckCase{"Levels/UnfairLanes",
                  {{"no lane a snake can pass from z 7.5"},
                   {"node \"UnfairLanes/IntoTheBlock\"", "leads into \"UnfairLanes/Block\""},
                   {"no lane a snake can pass from z 29.5"},
                   {"node \"UnfairLanes/Pad\"", "lets the snake off at (0.00, 0.00, 45.00)"},
                   {"the road breaks from z 45.", "the finish cannot be reached"},
                   {"_finishPath is not set"}}},
        CheckCase{"Levels/AllWrong",
                  {{"node \"AllWrong/Ramp\"", "unknown prefab \"Prefabs/Ramp\""},
                   {"missing player root", "\"Nowhere\""},
                   {"missing death volume", "deathTrigger is not set"},
                   {"missing level camera"},
                   {"node \"AllWrong/Lost\"", "off the road"}}},
        CheckCase{"Levels/DoesNotExist", {{"Levels/DoesNotExist.json"}}},
        // The tolerant checks find the node and its handler; the game's loader refuses the
        // type named after the colon, and so does the check.
        CheckCase{
            "Levels/WrongReferenceType",
            {{"Levels/WrongReferenceType.json", "field \"deathTrigger\"", "CollisionHandlr"}}}));

TEST(LevelValidator, AFieldThatDoesNotReadStopsTheCheckWithTheLoadersMessage) {
    LevelTestWorld world;
    auto issues = LevelValidator(world.assets).Check("Levels/BadField");
    ASSERT_EQ(issues.size(), 1u);
    EXPECT_NE(issues[0].find("_levelToAdd"), std::string::npos) << issues[0];
}

// Every level the game can load: the configured lists, the debug level, and every file under
// Levels/ (test levels included).
std::vector<std::string> ShippedLevels(platform::Assets& assets) {
    std::set<std::string> levels;
    auto config = assets.Load<GameConfig>("Configs/GameConfig");
    for (const auto& ref : config->BaseLevels._levels)
        levels.insert(ref.path);
    for (const auto& ref : config->LoopLevels._levels)
        levels.insert(ref.path);
    levels.insert(config->DebugLevel.path);
    namespace fs = std::filesystem;
    for (auto& e : fs::recursive_directory_iterator(assets.Root() / "Levels")) {
        if (e.is_regular_file() && e.path().extension() == ".json") {
            fs::path relative = fs::relative(e.path(), assets.Root());
            levels.insert(relative.replace_extension().generic_string());
        }
    }
    return {levels.begin(), levels.end()};
}

TEST(ShippedLevels, EveryLevelPassesTheCheckAndTheListsAreFull) {
    platform::Assets assets(COILRUN_ASSET_DIR);
    platform::RegisterEngineComponents(assets.Components());
    RegisterGameComponents(assets.Components());
    auto config = assets.Load<GameConfig>("Configs/GameConfig");
    EXPECT_GE(config->BaseLevels.Length(), 20);
    EXPECT_GE(config->LoopLevels.Length(), 15);
    EXPECT_FALSE(config->DebugLevel.empty());
    LevelValidator validator(assets);
    for (const std::string& level : ShippedLevels(assets)) {
        for (const std::string& issue : validator.Check(level))
            ADD_FAILURE() << issue;
    }
}

}  // namespace
