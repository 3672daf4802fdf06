// Every level of the base and loop lists can be won, and a finger held down the middle that
// never steers loses it: each level is played headless with its winning line (the scripted
// finger under Levels/Proofs/) and with the held finger, each run until its first win or loss.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/EventStream.h"
#include "app/GameApp.h"
#include "framework/configs/GameConfig.h"
#include "platform/assets/Assets.h"
#include "testing/HeadlessRun.h"

namespace {

// Game seconds a run may take: the longest level is 50 s of play after the first touch.
constexpr double kRunSeconds = 70.0;
constexpr const char* kHeldFinger = "1.0 down 270 700\n";

std::vector<std::string> ListedLevels() {
    platform::Assets assets(COILRUN_ASSET_DIR);
    auto config = assets.Load<game::GameConfig>("Configs/GameConfig");
    std::vector<std::string> levels;
    for (const auto& ref : config->BaseLevels._levels)
        levels.push_back(ref.path);
    for (const auto& ref : config->LoopLevels._levels)
        levels.push_back(ref.path);
    return levels;
}

// "won", "died" or "" (neither within the run's time).
std::string Outcome(const std::string& name, const std::string& script, const std::string& level) {
    game::GameApp app(testing_support::HeadlessRun(name, script, kRunSeconds, level));
    std::size_t seen = 0;
    while (!app.ShouldStop()) {
        app.Frame(0.0f);
        if (!app.Events())
            continue;
        const auto& lines = app.Events()->Lines();
        for (; seen < lines.size(); ++seen) {
            if (lines[seen].find("\"event\":\"player_won\"") != std::string::npos)
                return "won";
            if (lines[seen].find("\"event\":\"player_died\"") != std::string::npos)
                return "died";
        }
    }
    return "";
}

class LevelProof : public ::testing::TestWithParam<std::string> {};

// The proofs are the game's rules played out, not a memory test: under the sanitizers (six
// times slower) they are left to the plain build, and the soak plays every level there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

TEST_P(LevelProof, TheLineWinsAndAHeldFingerLoses) {
    if (kSanitized)
        GTEST_SKIP() << "played in the plain build";
    const std::string level = GetParam();
    // Levels/Base/Level07 -> Levels/Proofs/Base/Level07.txt
    const std::string proofPath = std::string(COILRUN_ASSET_DIR) + "/Levels/Proofs/" +
                                  level.substr(level.find('/') + 1) + ".txt";
    std::ifstream proof(proofPath);
    ASSERT_TRUE(proof) << "no winning line at " << proofPath;
    std::stringstream script;
    script << proof.rdbuf();
    const std::string tag = level.substr(level.rfind('/') + 1);
    EXPECT_EQ(Outcome("proof-" + tag, script.str(), level), "won") << level;
    EXPECT_EQ(Outcome("held-" + tag, kHeldFinger, level), "died")
        << level << ": a finger that never steers must not get through";
}

INSTANTIATE_TEST_SUITE_P(Listed, LevelProof, ::testing::ValuesIn(ListedLevels()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             const std::string& p = info.param;
                             std::string name = p.substr(p.find('/') + 1);
                             for (char& c : name) {
                                 if (c == '/')
                                     c = '_';
                             }
                             return name;
                         });

}  // namespace
