/*
 * Drives SnakeLevel against a real SnakeModel and SnakeConfig, and checks how a level change
 * becomes nodes, width and notifications. Fakes stand in for the head, the plate and the level
 * trigger; they and the event handlers append strings to one log, so tests compare the order of
 * calls as well as their content. Build must run before the level is used, since it creates
 * config, model and level, each needing the ones before it, and then initializes the model. Start
 * also sets a level and clears the log, leaving only what the test itself causes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SnakeTestSupport.h"
#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "snake/body/SnakeLevel.h"
#include "snake/body/SnakeModel.h"

using namespace game;
using snake_tests::MakeConfig;

namespace {

// Everything the level tells the rest of the snake, in order.
std::vector<std::string>* g_log = nullptr;
// The fixture's members are destroyed after TearDown has reset the pointer, so a call arriving
// that late is dropped rather than written to a dying log.
void Log(std::string entry) {
    if (g_log)
        g_log->push_back(std::move(entry));
}

class FakePlate final : public platform::ComponentT<FakePlate>, public ISnakeLevelPlane {
public:
    static constexpr const char* kTypeName = "FakePlate";
    void RefreshSnakeLevel(bool animate, int level) override {
        Log("plate level " + std::to_string(level) + (animate ? " animated" : ""));
    }
    void RefreshSnakePlaneOffset(float m) override { Log("plate offset " + std::to_string(m)); }
    void RefreshSnakePlaneScale(float m) override { Log("plate scale " + std::to_string(m)); }
    // Returning its own node lets a test watch SetLevelPlaneActive through that node's active
    // flag.
    platform::Node& PlaneNode() override { return GetNode(); }
};

class FakeTrigger final : public platform::ComponentT<FakeTrigger>, public ISnakeLevelTrigger {
public:
    static constexpr const char* kTypeName = "FakeTrigger";
    void RefreshLevel(int level) override { Log("trigger " + std::to_string(level)); }
};

class FakeHead final : public ISnakeHeadScaler {
public:
    void SetHeadScale(float s, bool force) override {
        // Kept as a float because the logged text has only six decimals.
        lastScale = s;
        Log("head " + std::to_string(s) + (force ? " forced" : ""));
    }
    float lastScale = 0.0f;
};

class SnakeLevelTest : public ::testing::Test {
protected:
    void SetUp() override { g_log = &log; }
    void TearDown() override { g_log = nullptr; }

    // npl 10 and init 10 by default; `overrides` adjusts the config.
    void Build(const nlohmann::json& overrides = nlohmann::json::object()) {
        config = std::make_unique<SnakeConfig>(MakeConfig(overrides));
        model = std::make_unique<SnakeModel>(root, *config);
        level = std::make_unique<SnakeLevel>(*config, *model, &head, root);
        // Both handlers are attached before any level is set, so the report made by Initialize is
        // logged as well.
        level->OnLevelChanged.Subscribe(
            [this](int l) { log.push_back("changed " + std::to_string(l)); });
        level->OnSnakeDied.Subscribe([this] { log.push_back("died"); });
        model->Initialize();
    }
    void Start(int startLevel, const nlohmann::json& overrides = nlohmann::json::object()) {
        Build(overrides);
        level->Initialize(startLevel);
        log.clear();
    }
    int Count() const { return static_cast<int>(model->Nodes().size()); }

    // Members are destroyed in reverse order, so the level goes before the model, config, head and
    // root it was built from, and the log goes last.
    std::vector<std::string> log;
    platform::Node root{"Snake"};
    FakeHead head;
    std::unique_ptr<SnakeConfig> config;
    std::unique_ptr<SnakeModel> model;
    std::unique_ptr<SnakeLevel> level;
};

struct PerLevelCase {
    float lengthForOneLevel;
    float nodeDistance;
    int expected;
};

class NodesPerLevelTest : public ::testing::TestWithParam<PerLevelCase> {};

TEST_P(NodesPerLevelTest, NodesPerLevelAndBaseNodesAreFlooredQuotients) {
    const PerLevelCase& c = GetParam();
    // Both lengths get the same value, so one expected number serves the per-level count and the
    // base count.
    SnakeConfig config = MakeConfig({{"_lengthForOneLevel", c.lengthForOneLevel},
                                     {"_lengthForFirstLevel", c.lengthForOneLevel},
                                     {"_nodeDistance", c.nodeDistance}});
    // Fractions are dropped: 5 / 0.6 = 8.33 gives 8, and 0.4 / 0.5 = 0.8 gives 0. The case of 50
    // depends on float division, where 5.0f / 0.1f rounds to exactly 50; the same two values
    // divided as doubles give 49.9999993, which would floor to 49.
    EXPECT_EQ(config.LengthForOneLevel(), c.expected);
    EXPECT_EQ(config.InitNodesCount(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, NodesPerLevelTest,
                         ::testing::Values(PerLevelCase{5.0f, 0.5f, 10},
                                           PerLevelCase{5.0f, 0.6f, 8},
                                           PerLevelCase{5.0f, 0.1f, 50},
                                           PerLevelCase{0.4f, 0.5f, 0}));

TEST_F(SnakeLevelTest, InitializeGrowsAtOnceAndReportsWithoutDeathCheck) {
    Build();
    level->Initialize(3);
    // 10 base nodes plus 3 levels of 10. The body's multiplier is 1 + 3 * 0.1 = 1.3, while the
    // head receives only the 0.3.
    EXPECT_EQ(Count(), 40);
    EXPECT_EQ(level->CurrentSnakeLevel(), 3);
    EXPECT_FLOAT_EQ(model->NodeScaleMultiplier(), 1.3f);
    EXPECT_EQ(log,
              (std::vector<std::string>{"head " + std::to_string(0.3f) + " forced", "changed 3"}));

    Build();
    log.clear();
    level->Initialize(0);
    EXPECT_EQ(Count(), 10);
    EXPECT_EQ(log.back(), "changed 0");  // and no "died"
}

TEST_F(SnakeLevelTest, DroppingBelowZeroStopsAtZeroAndKills) {
    Start(2);
    // 2 - 3 would be -1, so the level is held at 0. The pending removal is still the full 3 * 10
    // nodes asked for, not the two levels lost.
    level->ChangeSnakeLevel(true, -3, false);
    EXPECT_EQ(level->CurrentSnakeLevel(), 0);
    EXPECT_EQ(model->NodesToChange, -30);
    EXPECT_EQ(log, (std::vector<std::string>{"head 0.000000", "changed 0", "died"}));
}

TEST_F(SnakeLevelTest, GrowthIsQueuedGradualOrImmediate) {
    Start(1);
    // The last argument puts the growth in the model's queue, which counts one entry here, not 20
    // nodes. Without it, the first argument chooses between pending nodes and adding them at once.
    level->ChangeSnakeLevel(false, 2, true);
    EXPECT_EQ(model->DelayedNodesCount(), 1u);
    level->ChangeSnakeLevel(true, 1, false);
    EXPECT_EQ(model->NodesToChange, 10);
    level->ChangeSnakeLevel(false, 1, false);
    // Only the immediate level shows in the body: 20 + 10 = 30. The level number counts all three
    // changes straight away: 1 + 2 + 1 + 1 = 5.
    EXPECT_EQ(Count(), 30);
    EXPECT_EQ(level->CurrentSnakeLevel(), 5);
}

struct DropCase {
    int startLevel;
    int sliceTo;  // node count after a cut, 0 for none
    int amount;
    bool isDelayed;
    int expectedCount;
    int expectedPending;
};

class SnakeLevelDropTest : public SnakeLevelTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(SnakeLevelDropTest, ShrinkingFollowsTheBaseAndCapRules) {
    const DropCase& c = GetParam();
    // Levels 11 and 20 both start with 100 nodes, since 10 + 11 * 10 = 120 and 10 + 20 * 10 = 210
    // are over the cap.
    Start(c.startLevel);  // cap 100 nodes
    // The cut shortens the body but leaves the level alone, so the two no longer agree when the
    // drop is worked out.
    if (c.sliceTo > 0)
        model->StartSlicing(c.sliceTo);
    level->ChangeSnakeLevel(c.isDelayed, c.amount, false);
    EXPECT_EQ(Count(), c.expectedCount);
    EXPECT_EQ(model->NodesToChange, c.expectedPending);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SnakeLevelDropTest,
    ::testing::Values(
        // Level 3 → 1 with 40 nodes: 20 asked for, 20 removed, leaving init + npl.
        DropCase{3, 0, -2, false, 20, 0}, DropCase{3, 0, -2, true, 40, -20},
        // After a cut to 15 nodes the same drop asks for -5: the gradual path adds 5.
        DropCase{3, 15, -2, true, 15, 5}, DropCase{3, 15, -2, false, 15, 0},
        // Level 5 → 2 is not the base rule: all 30 go.
        DropCase{5, 0, -3, false, 30, 0},
        // Held at the cap: 20 → 19 keeps every node (190 - 10 >= 100), 11 → 10 removes 10.
        DropCase{20, 0, -1, false, 100, 0}, DropCase{11, 0, -1, false, 90, 0}));

TEST_F(SnakeLevelTest, AbsoluteLevelLeavesTheBodyAndSkipsAnUnchangedLevel) {
    Start(5);
    // Neither setting the current level nor changing it by 0 may notify anyone.
    level->ChangeSnakeLevel(5);
    level->ChangeSnakeLevel(false, 0, false);
    EXPECT_TRUE(log.empty());

    level->ChangeSnakeLevel(0);
    // The one-argument overload sets the level without resizing: the body keeps its 10 + 5 * 10 =
    // 60 nodes, yet reaching 0 still reports death.
    EXPECT_EQ(Count(), 60);
    EXPECT_EQ(log, (std::vector<std::string>{"head 0.000000", "changed 0", "died"}));
}

TEST_F(SnakeLevelTest, WidthNeverExceedsTheMaximum) {
    Start(1);
    // Level 501 would give 1 + 50.1 = 51.1, which is held at the default maximum of 2.
    level->ChangeSnakeLevel(false, 500, false);
    EXPECT_FLOAT_EQ(model->NodeScaleMultiplier(), 2.0f);
    // The head gets the level's width; the view clamps it the same way.
    EXPECT_FLOAT_EQ(head.lastScale, 50.1f);
}

TEST_F(SnakeLevelTest, PlateAndLevelTriggerFollowTheLevel) {
    // The plate sits two nodes below the root, so the level has to look through descendants. Both
    // fakes are attached before Build so they exist whenever that lookup happens.
    platform::Node* plateNode = root.AddChild("Canvas")->AddChild("Plate");
    plateNode->AddComponent<FakePlate>();
    root.AddComponent<FakeTrigger>();
    Build();
    level->Initialize(2);
    const std::string m12 = std::to_string(1.2f), m13 = std::to_string(1.3f);
    EXPECT_EQ(log, (std::vector<std::string>{"head " + std::to_string(0.2f) + " forced",
                                             "plate level 2", "plate offset " + m12,
                                             "plate scale " + m12, "trigger 2", "changed 2"}));
    log.clear();
    level->ChangeSnakeLevel(false, 1, false);
    // The trigger comes before the plate here but after it during Initialize; in both,
    // OnLevelChanged fires last, once the visuals are up to date.
    EXPECT_EQ(
        log, (std::vector<std::string>{"head " + std::to_string(0.3f), "trigger 3", "plate level 3",
                                       "plate offset " + m13, "plate scale " + m13, "changed 3"}));

    level->SetLevelPlaneActive(false);
    EXPECT_FALSE(plateNode->ActiveSelf());
    // Repeating the same state must leave it as it is, not toggle it.
    level->SetLevelPlaneActive(false);
    EXPECT_FALSE(plateNode->ActiveSelf());
    level->SetLevelPlaneActive(true);
    EXPECT_TRUE(plateNode->ActiveSelf());
}

}  // namespace
