#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "economy/PlayerStore.h"
#include "economy/TinyPlayerData.h"
#include "framework/GameHost.h"
#include "framework/ResourcesService.h"
#include "framework/ServicesHub.h"
#include "framework/StyleService.h"
#include "platform/assets/Assets.h"
#include "platform/store/KeyValueStore.h"
#include "testing/TestDirs.h"

using namespace game;

namespace {

// The style service over a small asset root (styles A, B, C, three levels each unless the
// root says otherwise) and a store that outlives the service, so a restart can be played.
class StyleRun {
public:
    explicit StyleRun(const std::string& root, const std::string& name)
        : storeFile(testing_support::FreshDir(name) + "/player.json"), assets(root) {
        std::filesystem::create_directories(std::filesystem::path(storeFile).parent_path());
        GameHost::Bind(&assets, nullptr);
        OpenStore();
        Start();
    }
    ~StyleRun() {
        hub.reset();
        PlayerStore::Bind(nullptr);
        GameHost::Bind(nullptr, nullptr);
    }

    void OpenStore() {
        PlayerStore::Bind(nullptr);
        store = std::make_unique<platform::KeyValueStore>(platform::KeyValueStore::Open(storeFile));
        PlayerStore::Bind(store.get());
    }
    // A start-up: the services built anew, the current style loaded.
    void Start() {
        hub.reset();
        hub = std::make_unique<ServicesHub>(ServicesHub::ForTesting{}, [](ServicesHub& h) {
            auto& resources = h.Create<ResourcesService>();
            h.Create<StyleService>(resources);
        });
        FinishLoads();
    }
    StyleService& Styles() { return hub->Resolve<StyleService>(); }
    void FinishLoads() {
        assets.WaitForWorker();
        assets.Update();
    }
    // One level load, as the level sequence does it: the state first, then the style shown.
    int LoadLevel(bool letPreloadsFinish = true) {
        Styles().UpdateState();
        if (letPreloadsFinish)
            FinishLoads();
        return Styles().StyleIndex();
    }
    void Win() {
        TinyPlayerData::SetLevelLeftToNextStyle(TinyPlayerData::LevelLeftToNextStyle() - 1);
    }
    // The style index of each of `levels` levels, all won.
    std::vector<int> Campaign(int levels) {
        std::vector<int> shown;
        for (int i = 0; i < levels; ++i) {
            shown.push_back(LoadLevel());
            Win();
        }
        return shown;
    }

    std::string storeFile;
    platform::Assets assets;
    std::unique_ptr<platform::KeyValueStore> store;
    std::unique_ptr<ServicesHub> hub;
};

constexpr const char* kRoot = COILRUN_TEST_ASSETS "/../data-styles";

}  // namespace

TEST(StyleService, AFreshStoreMovesOnAfterTheFirstFiveWinsThenEveryCollectionCountAndWraps) {
    StyleRun run(kRoot, "styles-campaign");
    ASSERT_EQ(run.Styles().StyleIndex(), 0);
    EXPECT_EQ(run.Styles().StyleName(), "A");
    const std::vector<int> expected = {0, 0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 0, 0, 0};
    EXPECT_EQ(run.Campaign(14), expected);
    EXPECT_EQ(run.Styles().StyleName(), "A");
    EXPECT_FLOAT_EQ(run.Styles().Style()->FogStart, 10.0f);
}

TEST(StyleService, TheNextStyleIsPreloadedOneLevelBeforeItIsShown) {
    StyleRun run(kRoot, "styles-preload");
    run.Campaign(4);  // the counter is 1 now
    EXPECT_FALSE(run.Styles().IsNextHeld());
    run.Styles().UpdateState();
    EXPECT_TRUE(run.Styles().IsNextInLoading());
    EXPECT_EQ(run.Styles().StyleIndex(), 0) << "the preload does not change the look yet";
    run.FinishLoads();
    ASSERT_TRUE(run.Styles().IsNextHeld()) << "the preload's result is kept";
    EXPECT_FLOAT_EQ(run.Styles().NextStyle()->FogStart, 20.0f);
    run.Win();
    EXPECT_EQ(run.LoadLevel(), 1);
    EXPECT_FLOAT_EQ(run.Styles().Style()->FogStart, 20.0f);
    EXPECT_FALSE(run.Styles().IsNextHeld());
}

TEST(StyleService, TheStyleCarriesOverARestartAndAStoredZeroCounterSwitchesAtStartUp) {
    StyleRun run(kRoot, "styles-restart");
    run.Campaign(7);  // levels 6 and 7 in style 1; one more level in style 1 to go
    run.Start();
    EXPECT_EQ(run.Styles().StyleIndex(), 1);
    EXPECT_EQ(run.Campaign(3), (std::vector<int>{1, 2, 2}));

    // Closed between a win and the next level load: the counter reads 0 at start-up.
    TinyPlayerData::SetLevelLeftToNextStyle(0);
    run.Start();
    EXPECT_EQ(run.Styles().StyleIndex(), 0) << "index advanced past the last and wrapped";
    EXPECT_EQ(TinyPlayerData::LevelLeftToNextStyle(), 3);
    EXPECT_EQ(TinyPlayerData::CurrentStyleID(), 0);
}

TEST(StyleService, ASwitchBeforeThePreloadLandedKeepsTheLookUntilTheFollowingSwitch) {
    StyleRun run(kRoot, "styles-late-preload");
    run.Campaign(4);
    run.LoadLevel(/*letPreloadsFinish=*/false);  // preload of B started, not landed
    run.Win();
    EXPECT_EQ(run.LoadLevel(false), 0) << "nothing to switch to yet";
    EXPECT_EQ(TinyPlayerData::CurrentStyleID(), 1) << "the stored index advanced";
    run.FinishLoads();
    EXPECT_TRUE(run.Styles().IsNextHeld());
    EXPECT_EQ(run.Campaign(4), (std::vector<int>{0, 0, 0, 1}));
}

TEST(StyleService, WithOneStyleEverySwitchWrapsToItAndLosingKeepsTheCounters) {
    StyleRun run(COILRUN_TEST_ASSETS "/../data-one-style", "styles-one");
    EXPECT_EQ(run.Campaign(9), (std::vector<int>(9, 0)));
    EXPECT_FLOAT_EQ(run.Styles().Style()->FogStart, 7.0f);
    run.LoadLevel();  // the level after the ninth win: a switch, then lost
    const int left = TinyPlayerData::LevelLeftToNextStyle();
    run.LoadLevel();  // replays after losses: no win in between
    run.LoadLevel();
    EXPECT_EQ(TinyPlayerData::LevelLeftToNextStyle(), left);
    EXPECT_EQ(TinyPlayerData::CurrentStyleID(), 0);
}

TEST(StyleService, AStoredIndexPastTheCollectionStartsAtTheFirstStyle) {
    StyleRun run(kRoot, "styles-bad-index");
    TinyPlayerData::SetCurrentStyleID(9);
    run.Start();
    EXPECT_EQ(run.Styles().StyleIndex(), 0);
    EXPECT_EQ(TinyPlayerData::CurrentStyleID(), 0);
}
