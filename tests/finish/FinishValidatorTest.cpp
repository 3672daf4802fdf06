// The level check of finish sections: lists too short for the multipliers the route can
// report, a route that never reaches its chest platform, a chest that is not set; and every
// shipped level ends in a finish that passes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameComponents.h"
#include "finish/LevelFinishController.h"
#include "level/authoring/LevelValidator.h"
#include "platform/EngineComponents.h"
#include "platform/assets/Assets.h"
#include "platform/core/Log.h"

namespace {

// Both fragments have to occur in the same issue. A field named in one message and the complaint
// found in another do not match, which ties each problem to its field. An empty list gives false.
bool Mentions(const std::vector<std::string>& issues, const std::string& a, const std::string& b) {
    for (const auto& issue : issues) {
        if (issue.find(a) != std::string::npos && issue.find(b) != std::string::npos)
            return true;
    }
    return false;
}

TEST(FinishValidator, ReportsListsShorterThanTheRoutesMultipliersAndAnEvenRoute) {
    platform::Assets assets(COILRUN_TEST_ASSETS);
    platform::RegisterEngineComponents(assets.Components());
    game::RegisterGameComponents(assets.Components());
    game::LevelValidator validator(assets);
    const auto issues = validator.Check("Levels/ShortFinishLists");
    for (const char* field : {"_finishCylinders", "_multilpiersFX", "_fxPoints"})
        EXPECT_TRUE(Mentions(issues, field, "up to 2")) << field;
    // Platforms and ramps alternate starting with a platform, so a route that ends on a platform
    // has an odd count: three platforms and two ramps make 5. Four elements stop on a ramp.
    EXPECT_TRUE(Mentions(issues, "ShortFinishLists.json", "4 elements"));
    EXPECT_TRUE(Mentions(issues, "_moneyParticles", "not set"));
    // Three short lists, the even route and the unset chest field make five; an additional
    // complaint fails here.
    EXPECT_EQ(issues.size(), 5u);
    for (const auto& issue : issues)
        EXPECT_NE(issue.find("node \"ShortFinishLists/Finish\""), std::string::npos) << issue;
}

TEST(FinishValidator, EveryShippedLevelEndsInAFinishThatPasses) {
    platform::Assets assets(COILRUN_ASSET_DIR);
    platform::RegisterEngineComponents(assets.Components());
    game::RegisterGameComponents(assets.Components());
    game::LevelValidator validator(assets);
    // The list is kept by hand, so a new level is covered only once its name is added.
    for (const char* level :
         {"Levels/Base/Level01", "Levels/Base/Level02", "Levels/Base/Level03",
          "Levels/Base/Level04", "Levels/Base/Level05", "Levels/Loop/Loop01", "Levels/Loop/Loop02",
          "Levels/Loop/Loop03", "Levels/Test/FinishLong", "Levels/Test/FinishShort",
          "Levels/Test/StraightFinish", "Levels/Test/OpenRoad"}) {
        const nlohmann::json doc = *assets.LoadJson(level);
        bool namesFinish = false;
        for (const auto& c : doc["components"]) {
            // A missing key reads as an empty string and so counts as not naming the finish,
            // instead of throwing.
            if (c.value("type", "") == "LevelController")
                namesFinish = c.value("finishController", "") == "Finish:LevelFinishController";
        }
        EXPECT_TRUE(namesFinish) << level;
        // Comparing with an empty list, rather than testing its size, prints the issues themselves
        // on failure.
        EXPECT_EQ(validator.Check(level), std::vector<std::string>{}) << level;
    }
}

}  // namespace
