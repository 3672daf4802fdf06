/*
 * Drives level selection, preloading and replacement through a LevelServices fixture, then the
 * asset loading tasks on their own. Requested loads stay pending until a test calls FinishLoads,
 * so a test can stop between the request and the arrival of a template. A round runs LoadGame,
 * which creates the current level, then StartGame, which requests the template of the next index,
 * then StopGame. After a win IncreaseLevelIndex moves the saved index, and the following load
 * turns the preloaded template into the current one. Progress is checked both in the service and
 * in TinyPlayerData, the stored values a restart would read.
 */
#include <gtest/gtest.h>

#include <climits>

#include "framework/LevelServices.h"
#include "level/LevelController.h"
#include "platform/core/Errors.h"
#include "platform/render/RenderWorld.h"

using namespace game;
using framework_tests::LevelServices;

namespace {

// Checks for a level first, so an expectation made while no level exists reports a mismatch
// instead of dereferencing null.
std::string LevelName(LevelServices& s) {
    return s.Levels().CurrentLevel() ? s.Levels().CurrentLevel()->Name() : "";
}

struct IndexCase {
    int index;
    const char* level;
};

class LevelForIndexTest : public ::testing::TestWithParam<IndexCase> {};

// Base levels B0..B2 then the loop list by the absolute index modulo its length (L = 2).
TEST_P(LevelForIndexTest, BaseLevelsThenTheLoopListByTheAbsoluteIndex) {
    const IndexCase& c = GetParam();
    LevelServices s(COILRUN_TEST_ASSETS, c.index);
    // The reference is checked apart from the load further down, so a wrong choice of level can be
    // told from a wrong instantiation.
    const AssetReference* ref = s.Get<ResourcesService>().LoadLevelPrefab(c.index);
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(ref->path, std::string("Levels/") + c.level);
    EXPECT_EQ(s.Levels().CurrentLevelIndex(), c.index) << "the saved index is where play resumes";
    s.FinishLoads();
    s.Levels().LoadCurrentLevel();
    EXPECT_EQ(LevelName(s), c.level);
}

// Index 3 is the first past the base levels: 3 modulo 2 is 1, so the loop list is entered at L1,
// and index 4 gives 0 and L0. Counting from the end of the base levels instead would give L0 for
// index 3, so this case tells the two rules apart.
INSTANTIATE_TEST_SUITE_P(Indices, LevelForIndexTest,
                         ::testing::Values(IndexCase{0, "B0"}, IndexCase{1, "B1"},
                                           IndexCase{2, "B2"}, IndexCase{3, "L1"},
                                           IndexCase{4, "L0"}, IndexCase{5, "L1"},
                                           IndexCase{6, "L0"}, IndexCase{7, "L1"}));

// Records loads and removals as strings in one list, which makes their order comparable and not
// just their number.
class LevelsMangerServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        loaded = s.Levels().OnLevelLoaded.Subscribe([this] { events.push_back("loaded"); });
        removed = s.Levels().OnLevelRemoved.Subscribe([this] { events.push_back("removed"); });
    }
    // The handlers write to events, which is destroyed before s because members go in reverse
    // order of declaration. Dropping them here keeps a removal raised during the teardown of s
    // from reaching a dead list.
    void TearDown() override {
        s.Levels().OnLevelLoaded.Unsubscribe(loaded);
        s.Levels().OnLevelRemoved.Unsubscribe(removed);
    }
    // Play through to the preload of the next level, as the game does on entering play.
    void StartPlaying() {
        // The order matters: StartGame requests the level after the one LoadGame has just created,
        // and that request stays pending until the next FinishLoads.
        s.Game().LoadGame();
        s.Game().StartGame();
    }

    LevelServices s;
    std::vector<std::string> events;
    platform::EventToken loaded = 0, removed = 0;
};

TEST_F(LevelsMangerServiceTest, AFirstStartWithAnEmptyStorePlaysTheFirstLevel) {
    s.FinishLoads();
    EXPECT_TRUE(s.Levels().IsReady());
    EXPECT_EQ(s.Levels().CurrentLevelIndex(), 0);
    s.Levels().LoadCurrentLevel();
    EXPECT_EQ(LevelName(s), "B0");
    ASSERT_NE(s.Levels().CurrentLevelController(), nullptr);
    // The service must hand out the controller of the level instance itself, not one found on the
    // template or on an earlier level.
    EXPECT_EQ(s.Levels().CurrentLevelController(),
              s.Levels().CurrentLevel()->GetComponent<LevelController>());
    EXPECT_EQ(s.Levels().CurrentLevel()->Parent(), s.gameRoot);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded"})) << "nothing was removed";
}

TEST_F(LevelsMangerServiceTest, AReplacedLevelIsRemovedBeforeTheNewOneIsLoaded) {
    s.FinishLoads();
    s.Levels().LoadCurrentLevel();
    platform::Node* first = s.Levels().CurrentLevel();
    s.Levels().LoadCurrentLevel();
    // The second load replaces B0 by a new B0, so the name alone would not show the change. The
    // event order and the node pointers do.
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "removed", "loaded"}));
    EXPECT_NE(s.Levels().CurrentLevel(), first);
    EXPECT_TRUE(first->IsDestroyed());
}

TEST_F(LevelsMangerServiceTest, LosingKeepsTheIndexAndTheTemplateAndRequestsThePreloadAgain) {
    s.FinishLoads();
    StartPlaying();
    // Kept as a pointer, since comparing names could not tell a kept template from one loaded
    // again.
    const platform::Node* played = s.Levels().CurrentTemplate();
    s.FinishLoads();
    ASSERT_TRUE(s.Levels().HasNextTemplate());
    s.Game().StopGame();  // lost: the index stays
    s.Game().LoadGame();
    EXPECT_EQ(s.Levels().CurrentLevelIndex(), 0);
    EXPECT_EQ(LevelName(s), "B0");
    EXPECT_EQ(s.Levels().CurrentTemplate(), played) << "the same template, not reloaded";
    // Loading the same level again asks for nothing; the next request comes from StartGame below.
    EXPECT_EQ(s.assets.PendingLoads(), 0u);
    s.Game().StartGame();
    // StartGame drops the B1 template that was held and requests it anew, so the slot is empty
    // until the loads are finished once more.
    EXPECT_FALSE(s.Levels().HasNextTemplate()) << "the earlier preload was released";
    s.FinishLoads();
    EXPECT_TRUE(s.Levels().HasNextTemplate());
    EXPECT_EQ(s.Levels().NextTemplate()->Name(), "B1");
}

TEST_F(LevelsMangerServiceTest, AWinSavesTheNextIndexAndPromotesThePreloadedTemplate) {
    s.FinishLoads();
    StartPlaying();
    s.FinishLoads();
    const platform::Node* preloaded = s.Levels().NextTemplate();
    ASSERT_NE(preloaded, nullptr);
    // Read before the win, because IncreaseLevelIndex lowers this counter along with moving the
    // index.
    const int styleCounter = TinyPlayerData::LevelLeftToNextStyle();
    s.Levels().IncreaseLevelIndex();
    // The fallback of -1 tells a key that was not written from a stored index.
    EXPECT_EQ(TinyPlayerData::GetInt(LevelsMangerService::CURRENT_LEVEL_KEY, -1), 1)
        << "saved before the next level loads";
    EXPECT_EQ(TinyPlayerData::LevelLeftToNextStyle(), styleCounter - 1);
    s.Game().StopGame();
    s.Game().LoadGame();
    EXPECT_EQ(LevelName(s), "B1");
    // Pointer equality shows that the preloaded template moved from the next slot to the current
    // one, with no second load; the next slot is then empty until play starts again.
    EXPECT_EQ(s.Levels().CurrentTemplate(), preloaded);
    EXPECT_EQ(s.Levels().NextTemplate(), nullptr);
}

TEST_F(LevelsMangerServiceTest, ALevelIsNeverCreatedFromATemplateStillLoading) {
    // Right after start-up, before the first load has finished.
    ASSERT_EQ(s.Levels().CurrentTemplate(), nullptr);
    // The template is still pending and FinishLoads has not run, yet the level must exist when
    // this call returns, so the call has to see the load through itself.
    s.Levels().LoadCurrentLevel();
    EXPECT_EQ(LevelName(s), "B0");

    // A win whose next level is asked for before its preload finished.
    s.Game().StartGame();
    s.Levels().IncreaseLevelIndex();
    // StartGame has requested B1 but nothing has landed; this guards the case the test is about.
    ASSERT_FALSE(s.Levels().HasNextTemplate());
    s.Levels().LoadCurrentLevel();
    EXPECT_EQ(LevelName(s), "B1");
    // The preload lands later, in the slot now played; replaying still plays the same level.
    s.FinishLoads();
    // The index is still 1, so the replay needs the B1 template. Had the late result gone into the
    // next slot, the null check at the end would catch it.
    s.Levels().LoadCurrentLevel();
    EXPECT_EQ(LevelName(s), "B1");
    EXPECT_EQ(s.Levels().NextTemplate(), nullptr);
}

TEST_F(LevelsMangerServiceTest, AWinWithNoPreloadRequestedIsAnError) {
    s.FinishLoads();
    // StartGame is left out on purpose: it makes the preload request, so once the index moves to 1
    // there is no reference to promote.
    s.Levels().LoadCurrentLevel();
    s.Levels().IncreaseLevelIndex();
    try {
        s.Levels().LoadCurrentLevel();
        FAIL() << "the next level was never requested";
    } catch (const platform::InvalidOperationError& e) {
        EXPECT_STREQ(e.what(), "Next level prefab reference is not valid");
    }
}

TEST_F(LevelsMangerServiceTest, TheNewLevelTakesTheCurrentStyle) {
    s.FinishLoads();
    // The style has to be there before the level loads, since the level load is what carries its
    // fog into the scene.
    ASSERT_NE(s.Get<StyleService>().Style(), nullptr);
    s.Levels().LoadCurrentLevel();
    // Read from the scene's render settings and not from the style, so the test covers the step
    // that applies it.
    const auto& settings = s.scene.Module<platform::RenderWorld>().Settings();
    EXPECT_TRUE(settings.fog);
    EXPECT_FLOAT_EQ(settings.fogStartDistance, 12.0f);
    EXPECT_FLOAT_EQ(settings.fogEndDistance, 34.0f);
}

// Saved progress is outside data: values the game never writes start a sane game instead of
// indexing a list before its start or overflowing the counts made from them.
TEST(LevelsMangerServiceSaved, ProgressOutsideItsRangeIsReadAsTheNearestSaneValue) {
    // Three stored values at once: an index of INT_MAX, a style id of -5, and a counter of 1 that
    // the single win below brings to 0.
    LevelServices s(COILRUN_TEST_ASSETS, INT_MAX,
                    {{TinyPlayerData::CURRENT_STYLE_ID_KEY, -5},
                     {TinyPlayerData::LEVEL_LEFT_TO_NEXT_STYLE_KEY, 1}});
    s.FinishLoads();
    EXPECT_EQ(s.Levels().CurrentLevelIndex(), LevelsMangerService::MAX_LEVEL_INDEX);
    ASSERT_NE(s.Get<StyleService>().Style(), nullptr) << "the style still loads";
    s.Game().LoadGame();
    s.Game().StartGame();
    s.FinishLoads();
    // The index is already at its maximum, so the win leaves it there, but it still counts towards
    // the next style: the counter goes from 1 to 0.
    s.Levels().IncreaseLevelIndex();
    EXPECT_EQ(s.Levels().CurrentLevelIndex(), LevelsMangerService::MAX_LEVEL_INDEX);
    EXPECT_EQ(TinyPlayerData::LevelLeftToNextStyle(), 0);
    // A counter of 0 makes this call switch style, and the stored id of -5 has to come out as 0, a
    // valid place in the list.
    s.Get<StyleService>().UpdateState();
    EXPECT_EQ(TinyPlayerData::CurrentStyleID(), 0) << "a bad saved style starts the list over";
}

TEST(LevelsMangerServiceDebug, DebugModeReplaysTheDebugLevelAndTouchesNoCounter) {
    // Debug mode comes from the data folder; the macro is a string literal, so the two parts join
    // into one path.
    LevelServices s(COILRUN_TEST_ASSETS "/../data-debug");
    s.FinishLoads();
    s.Game().LoadGame();
    EXPECT_EQ(LevelName(s), "Debug");
    const int styleCounter = TinyPlayerData::LevelLeftToNextStyle();
    s.Game().StartGame();
    EXPECT_EQ(s.assets.PendingLoads(), 0u) << "nothing is preloaded";
    s.Levels().IncreaseLevelIndex();
    EXPECT_EQ(s.Levels().CurrentLevelIndex(), 0);
    // The fallback comes back, so the win wrote no index at all, not even an unchanged 0.
    EXPECT_EQ(TinyPlayerData::GetInt(LevelsMangerService::CURRENT_LEVEL_KEY, -1), -1);
    EXPECT_EQ(TinyPlayerData::LevelLeftToNextStyle(), styleCounter);
    s.Game().StopGame();
    s.Game().LoadGame();
    EXPECT_EQ(LevelName(s), "Debug");
}

// --- loading tasks ---

TEST(LoadingTask, CompletesWhenTheLoadHasFinishedWhateverItsOutcome) {
    LevelServices s;
    std::vector<std::string> seen;
    // Shared by the three tasks. Result is read on success alone; a failed load is recorded as a
    // fixed word.
    auto record = [&seen](const platform::AssetHandle<platform::Node>& h) {
        seen.push_back(h.Status() == platform::AsyncStatus::Succeeded ? h.Result()->Name()
                                                                      : "failed");
    };
    auto good = s.assetRunner->GetLoadingTask<platform::Node>();
    good.StartLoading(AssetReference("Levels/L0"), record);
    auto bad = s.assetRunner->GetLoadingTask<platform::Node>();
    bad.StartLoading(AssetReference("Levels/Missing"), record);
    {
        // A task dropped after it started still completes and calls back.
        auto dropped = s.assetRunner->GetLoadingTask<platform::Node>();
        dropped.StartLoading(AssetReference("Levels/L1"), record);
    }
    // Starting a load must return at once: no task may count as complete before the loads have
    // been finished and a frame has run.
    EXPECT_FALSE(good.IsCompleted());
    EXPECT_FALSE(bad.IsCompleted());
    s.FinishLoads();
    s.Frame();  // the routines see the finished loads in their next step
    EXPECT_TRUE(good.IsCompleted());
    EXPECT_TRUE(bad.IsCompleted());
    // The order in which the loads finish is not part of the rule, so the list is sorted. Capitals
    // sort before small letters, which puts "failed" last.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"L0", "L1", "failed"}));
}

TEST(LoadingTask, StoppingTheOtherRunnerLeavesTheLoadsRunning) {
    LevelServices s;
    // Set by the callback, so the test sees that the routine itself went on running and not merely
    // that the asset arrived.
    bool done = false;
    auto task = s.assetRunner->GetLoadingTask<platform::Node>();
    task.StartLoading(AssetReference("Levels/L0"),
                      [&done](const platform::AssetHandle<platform::Node>&) { done = true; });
    s.runner->StopAllCoroutines();  // what each level load does to the bootstrapper's runner
    s.FinishLoads();
    s.Frame();
    EXPECT_TRUE(done);
}

}  // namespace
