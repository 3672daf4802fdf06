// The two upgrade offers of the main menu: their level and price against the authored
// tables, purchases with coins and by video, the states the menu gives them, and a tap on
// the length offer in a whole run of the game.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "UpgradeMenu.h"
#include "economy/PlayerStore.h"
#include "framework/ResourcesService.h"
#include "framework/configs/MiscConfigs.h"
#include "monetisation/AdsService.h"
#include "monetisation/IRewardedVideoSource.h"
#include "platform/core/Time.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/UIText.h"
#include "snake/control/EnemiesService.h"
#include "snake/control/SnakeEnemy.h"
#include "snake/control/SnakeEnemyController.h"

using namespace game;
using ui_tests::kCoinOffer;
using ui_tests::kInactiveOffer;
using ui_tests::kLoadingOffer;
using ui_tests::kVideoOffer;
using ui_tests::LookOf;
using ui_tests::UpgradeMenu;
using ui_tests::Wallet;

namespace {

bool Shown(const platform::Node& node) {
    return node.ActiveInHierarchy();
}

// The authored upgrades tables (assets/Configs/UpgradesConfig.json): 31 length prices and
// 30 income entries, so 30 length upgrades and 29 income upgrades.
struct OfferCase {
    int level;              // L for the length offer, I for the income offer
    bool shown;             // false: fully upgraded, the offer hides itself
    const char* levelText;  // the next level's number
    const char* price;
};

// The saved level is written directly and Init is called by hand, so each row tests how the view
// reads a level without any purchase taking place.
TEST(UpgradeOffers, LevelAndPriceFollowTheAuthoredTables) {
    UpgradeMenu game("ui-upgrade-table", Wallet{});
    ASSERT_NE(game.menu, nullptr);
    UILengthUpgradeView* length = game.Length();
    UIInComeUpgradeView* income = game.InCome();
    ASSERT_NE(length, nullptr);
    ASSERT_NE(income, nullptr);

    // A saved level of 0 reads as "1" on the badge, because the badge names the level being
    // bought. The last row is the end of the table: 31 prices have indices 0 to 30, so level 30
    // has no next price to show.
    for (const OfferCase& c :
         {OfferCase{0, true, "1\n级", "100"}, OfferCase{1, true, "2\n级", "130"},
          OfferCase{7, true, "8\n级", "810"}, OfferCase{29, true, "30\n级", "602110"},
          OfferCase{30, false, "", ""}}) {
        SCOPED_TRACE("length level " + std::to_string(c.level));
        TinyPlayerData::SetLengthLevel(c.level);
        // Init may have hidden the offer for an earlier level. Activating it first means that a
        // hidden offer afterwards is the result of this Init alone.
        length->GetNode().SetActive(true);
        length->Init();
        EXPECT_EQ(length->IsFullyUpgraded(), !c.shown);
        EXPECT_EQ(Shown(length->GetNode()), c.shown);
        // A hidden offer's texts are not compared; the empty strings in its row only fill the
        // fields.
        if (c.shown) {
            EXPECT_EQ(length->LvlInfo->Text(), c.levelText);
            EXPECT_EQ(length->UpgradePrice->Text(), c.price);
        }
    }
    for (const OfferCase& c :
         {OfferCase{0, true, "1\n级", "120"}, OfferCase{1, true, "2\n级", "150"},
          OfferCase{12, true, "13\n级", "3670"}, OfferCase{28, true, "29\n级", "352390"},
          OfferCase{29, false, "", ""}}) {
        SCOPED_TRACE("income level " + std::to_string(c.level));
        TinyPlayerData::SetInComeLevel(c.level);
        // As with length, the offer is shown again before Init decides whether it stays visible.
        income->GetNode().SetActive(true);
        income->Init();
        EXPECT_EQ(income->IsFullyUpgraded(), !c.shown);
        EXPECT_EQ(Shown(income->GetNode()), c.shown);
        if (c.shown) {
            EXPECT_EQ(income->LvlInfo->Text(), c.levelText);
            EXPECT_EQ(income->UpgradePrice->Text(), c.price);
        }
    }
}

TEST(UpgradeOffers, AThreeEntryTableAllowsTwoPurchasesThenTheOfferHides) {
    UpgradeMenu game("ui-upgrade-short-table", Wallet{1000, 0, 0});
    UILengthUpgradeView* length = game.Length();
    ASSERT_NE(length, nullptr);
    UpgradesConfig config;
    // The price at saved level n is entry n + 1, so the leading 0 is never charged. Level 0 pays
    // 100 and level 1 pays 250, taking 1000 coins to 900 and then 650. Level 2 is the last index,
    // which means fully upgraded.
    config.LengthUpgradePrice = {0, 100, 250};
    config.RewardUpgradesValues = {{0, 50}};
    // The view is handed the address of a local object, so the override has to be taken back
    // before this test returns.
    length->OverrideConfig(&config);
    length->Init();
    EXPECT_EQ(length->LvlInfo->Text(), "1\n级");
    EXPECT_EQ(length->UpgradePrice->Text(), "100");

    length->G_Upgrade();
    EXPECT_EQ(TinyPlayerData::Coins(), 900);
    EXPECT_EQ(length->LvlInfo->Text(), "2\n级");
    EXPECT_EQ(length->UpgradePrice->Text(), "250");
    EXPECT_TRUE(Shown(length->GetNode()));

    length->G_Upgrade();
    EXPECT_EQ(TinyPlayerData::Coins(), 650);
    EXPECT_EQ(TinyPlayerData::LengthLevel(), 2);
    EXPECT_FALSE(Shown(length->GetNode())) << "fully upgraded";
    // The 650 coins left would cover either price in the table, so the answer is false because
    // there is no next upgrade, not because the money is short.
    EXPECT_FALSE(length->HasMoney());

    // The offer is hidden by now, so its handler is called directly to show that it refuses the
    // purchase itself and does not depend on the button being out of reach.
    length->G_Upgrade();
    EXPECT_EQ(TinyPlayerData::Coins(), 650) << "no third purchase";
    EXPECT_EQ(TinyPlayerData::LengthLevel(), 2);
    // The config is declared after the game and is therefore destroyed before it. Clearing the
    // override keeps the view from holding a dangling pointer while the game shuts down.
    length->OverrideConfig(nullptr);
}

// Saved upgrade levels are outside data: a value the game never writes (below 0, or past
// every table and near the int limit) must neither index a price table outside it nor
// overflow the level shown, and a negative length must not kill the snake at the menu.
TEST(UpgradeOffers, SavedLevelsOutsideTheTablesReadAsTheNearestLevel) {
    // Negative values should read as level 0 and huge ones as fully upgraded. The two near the
    // limit differ: adding 1 to INT_MAX overflows at once, while INT_MAX - 1 survives that but
    // overflows on a second step.
    struct Case {
        int saved;
        bool shown;
        const char* lengthPrice;  // the price of the first length upgrade, or of none
        const char* incomePrice;
    } cases[] = {{-5, true, "100", "120"},
                 {INT_MIN, true, "100", "120"},
                 {INT_MAX, false, "", ""},
                 {INT_MAX - 1, false, "", ""}};
    // The fixture writes the levels before it runs any frame, so the menu and its snake come up
    // with -3 already saved. The 50 coins are below both first prices, 100 and 120.
    UpgradeMenu game("ui-upgrade-saved-outside", Wallet{50, -3, -3});
    UILengthUpgradeView* length = game.Length();
    UIInComeUpgradeView* income = game.InCome();
    ASSERT_NE(length, nullptr);
    ASSERT_NE(income, nullptr);
    SnakeLevel* snake = game.PlayerLevel();
    ASSERT_NE(snake, nullptr) << "a negative saved length does not kill the snake";
    // Level 1 is the smallest living snake here.
    EXPECT_EQ(snake->CurrentSnakeLevel(), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE("saved " + std::to_string(c.saved));
        TinyPlayerData::SetLengthLevel(c.saved);
        TinyPlayerData::SetInComeLevel(c.saved);
        // The previous case may have left both offers hidden, so they are activated again before
        // Init judges the new level.
        length->GetNode().SetActive(true);
        income->GetNode().SetActive(true);
        length->Init();
        income->Init();
        EXPECT_EQ(Shown(length->GetNode()), c.shown);
        EXPECT_EQ(Shown(income->GetNode()), c.shown);
        // False is expected in all four cases for two different reasons: at the low levels 50
        // coins do not reach the price, and at the high levels there is nothing left to buy.
        EXPECT_FALSE(length->HasMoney());
        EXPECT_FALSE(income->HasMoney());
        if (c.shown) {
            EXPECT_EQ(length->LvlInfo->Text(), "1\n级");
            EXPECT_EQ(length->UpgradePrice->Text(), c.lengthPrice);
            EXPECT_EQ(income->LvlInfo->Text(), "1\n级");
            EXPECT_EQ(income->UpgradePrice->Text(), c.incomePrice);
        }
    }
}

// What reached the disk at each save of a purchase: the upgrade level and the balance read
// back from the store file, as a run started after a kill at that moment would find them.
std::vector<std::pair<int, int>> g_savedStates;
// The save hook receives only the step, so the key of the level being bought reaches it through
// this global. It has to be set before the hook is installed.
const char* g_savedLevelKey = nullptr;

// The file is opened as a second store instead of asking the running one, whose memory could
// already hold values that have not been written. Each recorded pair is therefore what a restart
// would load.
void RecordSavedState(platform::KeyValueStore::SaveStep step) {
    // The pair is read only after the rename step, and the other steps of a save are ignored.
    if (step != platform::KeyValueStore::SaveStep::Renamed)
        return;
    platform::KeyValueStore disk = platform::KeyValueStore::Open(PlayerStore::Get().Path());
    // A key not yet in the file reads as 0, which for the level equals the state before the
    // purchase.
    g_savedStates.emplace_back(disk.GetInt(g_savedLevelKey, 0),
                               disk.GetInt(TinyPlayerData::COINS_KEY, 0));
}

// A purchase changes two values, and a kill between two separate saves would leave them
// disagreeing. For length the file may hold (0, 500) or (1, 400); a pair such as (1, 500) or (0,
// 400) would be a free upgrade or lost coins.
TEST(UpgradeOffers, ACoinPurchaseReachesTheDiskInOneSave) {
    for (const bool lengthOffer : {true, false}) {
        SCOPED_TRACE(lengthOffer ? "length" : "income");
        // A new game in each round puts the income offer back at 500 coins and level 0, untouched
        // by the length purchase before it.
        UpgradeMenu game("ui-upgrade-one-save", Wallet{500, 0, 0});
        UIUpgradeView* offer = lengthOffer ? static_cast<UIUpgradeView*>(game.Length())
                                           : static_cast<UIUpgradeView*>(game.InCome());
        ASSERT_NE(offer, nullptr);
        g_savedLevelKey =
            lengthOffer ? TinyPlayerData::LENGTH_LEVEL_KEY : TinyPlayerData::INCOME_LEVEL_KEY;
        const int price = lengthOffer ? 100 : 120;
        // Pairs from the previous round are dropped, and the hook is installed only now, so saves
        // made while the game booted are not counted.
        g_savedStates.clear();
        platform::KeyValueStore::SetSaveHookForTests(RecordSavedState);
        offer->CoinsState->Click();
        // The hook is removed before the assertions, because a failed ASSERT leaves the test at
        // once and would keep the hook active for later tests.
        platform::KeyValueStore::SetSaveHookForTests(nullptr);

        // With no pairs recorded the loop below would check nothing and pass.
        ASSERT_FALSE(g_savedStates.empty()) << "the purchase was saved";
        for (const auto& [level, coins] : g_savedStates) {
            const bool before = level == 0 && coins == 500;
            const bool after = level == 1 && coins == 500 - price;
            EXPECT_TRUE(before || after) << "on disk: level " << level << ", coins " << coins;
        }
        // The loop alone would also accept saves that only repeat the old state, so the last one
        // has to contain the whole purchase.
        EXPECT_EQ(g_savedStates.back(), std::make_pair(1, 500 - price));
    }
}

// The name becomes the suffix of the test's name. A purchase costs 100, so 137 coins leave 37,
// while exactly 100 leaves 0 and shows that a balance equal to the price is enough.
struct CoinPurchase {
    const char* name;
    int coins;
    int coinsLeft;
};

class LengthBoughtWithCoins : public ::testing::TestWithParam<CoinPurchase> {};

// The length level is saved data, but the snakes already stand in the level. Both have to change
// on the same press, so the live levels are compared before and after with no frame run in
// between.
TEST_P(LengthBoughtWithCoins, TakesThePriceAndGrowsTheStandingSnakeAndTheSyncedEnemies) {
    UpgradeMenu game("ui-upgrade-length-coins", Wallet{GetParam().coins, 0, 0},
                     "Levels/Test/OpenRoad");
    UILengthUpgradeView* length = game.Length();
    ASSERT_NE(length, nullptr);
    SnakeLevel* snake = game.PlayerLevel();
    ASSERT_NE(snake, nullptr);
    const int snakeBefore = snake->CurrentSnakeLevel();
    // This is a reference to the service's own list, not a copy, and it must not be empty before
    // front is used.
    const std::vector<SnakeEnemy*>& enemies =
        ServicesHub::Container->Resolve<EnemiesService>().Enemies();
    ASSERT_FALSE(enemies.empty()) << "the level has an enemy";
    SnakeEnemy* enemy = enemies.front();
    ASSERT_NE(enemy->Controller(), nullptr);
    // Set by the test, so that the enemy has to follow the upgrade whatever the level file gives
    // it.
    enemy->_shouldSyncLevelWithPlayerUpgrades = true;
    const int enemyBefore = enemy->Controller()->Level().CurrentSnakeLevel();

    ASSERT_TRUE(length->HasMoney());
    EXPECT_EQ(LookOf(*length), kCoinOffer);
    // The press goes through the button, not the handler, so the wiring between them is tested
    // too.
    length->CoinsState->Click();

    EXPECT_EQ(TinyPlayerData::Coins(), GetParam().coinsLeft);
    EXPECT_EQ(TinyPlayerData::LengthLevel(), 1);
    EXPECT_EQ(snake->CurrentSnakeLevel(), snakeBefore + 1);
    EXPECT_EQ(enemy->Controller()->Level().CurrentSnakeLevel(), enemyBefore + 1);
    EXPECT_EQ(length->LvlInfo->Text(), "2\n级");
    EXPECT_EQ(length->UpgradePrice->Text(), "130");
    EXPECT_EQ(ui_tests::CurrentState(), "MainMenuState") << "the press did not start the level";
}

INSTANTIATE_TEST_SUITE_P(UpgradeOffers, LengthBoughtWithCoins,
                         ::testing::Values(CoinPurchase{"spare", 137, 37},
                                           CoinPurchase{"exact", 100, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The base reward is looked up by the saved income level, so buying the upgrade is enough to raise
// it: index 0 gives 50 and index 1 gives 60. The 500 coins drop by the first price, 120, to 380.
TEST(UpgradeOffers, IncomeBoughtWithCoinsRaisesTheBaseReward) {
    UpgradeMenu game("ui-upgrade-income-coins", Wallet{500, 0, 0});
    UIInComeUpgradeView* income = game.InCome();
    ASSERT_NE(income, nullptr);
    // The authored config is used here without an override, so these numbers change together with
    // the config asset.
    const UpgradesConfig& config =
        ServicesHub::Container->Resolve<ResourcesService>().UpgradesConfig();
    EXPECT_EQ(config.RewardForIncomeLevel(TinyPlayerData::InComeLevel()), 50);
    SnakeLevel* snake = game.PlayerLevel();
    ASSERT_NE(snake, nullptr);
    const int snakeBefore = snake->CurrentSnakeLevel();

    income->CoinsState->Click();
    EXPECT_EQ(TinyPlayerData::Coins(), 380);
    EXPECT_EQ(TinyPlayerData::InComeLevel(), 1);
    EXPECT_EQ(config.RewardForIncomeLevel(TinyPlayerData::InComeLevel()), 60);
    EXPECT_EQ(income->LvlInfo->Text(), "2\n级");
    EXPECT_EQ(income->UpgradePrice->Text(), "150");
    EXPECT_EQ(snake->CurrentSnakeLevel(), snakeBefore) << "income does not grow the snake";
    EXPECT_EQ(TinyPlayerData::LengthLevel(), 0);
}

// An affordable offer shows its coin button. When only one is affordable the other falls back to
// its video, and when neither is, a single offer gets the video while the other keeps a coin
// button that cannot be pressed.
TEST(UpgradeOffers, WhatTheMenuOffersForTheCoinsHeld) {
    struct Case {
        const char* name;
        int coins;
        ui_tests::OfferLook length;
        ui_tests::OfferLook income;
    };
    // Length costs 100 and income 120 at the start; the local video source always has one.
    for (const Case& c :
         {Case{"both affordable", 120, kCoinOffer, kCoinOffer},
          Case{"only length", 110, kCoinOffer, kVideoOffer},
          Case{"neither: the length video first", 99, kVideoOffer, kInactiveOffer}}) {
        SCOPED_TRACE(c.name);
        // Each case boots its own game, because which offer holds the video depends on earlier
        // coin changes and a fresh menu starts with length.
        UpgradeMenu game("ui-upgrade-states", Wallet{c.coins, 0, 0});
        ASSERT_NE(game.Length(), nullptr);
        EXPECT_EQ(LookOf(*game.Length()), c.length);
        EXPECT_EQ(LookOf(*game.InCome()), c.income);
    }
}

// With neither offer affordable, each refresh of the menu passes the single video to the other
// offer. The looks are compared right after each call with no frame in between, so the refresh has
// to happen inside the call.
TEST(UpgradeOffers, ShortOfCoinsTheVideoOfferMovesOnEveryCoinChangeAndClick) {
    UpgradeMenu game("ui-upgrade-turns", Wallet{10, 0, 0});
    UILengthUpgradeView* length = game.Length();
    UIInComeUpgradeView* income = game.InCome();
    ASSERT_NE(length, nullptr);
    EXPECT_EQ(LookOf(*length), kVideoOffer);
    EXPECT_EQ(LookOf(*income), kInactiveOffer);

    // The balance rises from 10 to 15, still short of 100, so the only effect is that the video
    // changes hands.
    TinyPlayerData::AddCoins(5);
    EXPECT_EQ(LookOf(*length), kInactiveOffer);
    EXPECT_EQ(LookOf(*income), kVideoOffer);

    // A coin press without the coins changes nothing but the menu's refresh.
    income->G_Upgrade();
    EXPECT_EQ(TinyPlayerData::Coins(), 15);
    EXPECT_EQ(TinyPlayerData::InComeLevel(), 0);
    // The refused press still refreshed the menu, which handed the turn back to length.
    EXPECT_EQ(LookOf(*length), kVideoOffer);
    EXPECT_EQ(LookOf(*income), kInactiveOffer);

    // Enough for length: the other offer goes back to its video.
    TinyPlayerData::AddCoins(100);
    // The balance is now 115, which covers length at 100 but not income at 120.
    EXPECT_EQ(LookOf(*length), kCoinOffer);
    EXPECT_EQ(LookOf(*income), kVideoOffer);
}

// Both offers are upgraded in turn through their video buttons. Unlike a coin purchase, the length
// upgrade leaves the enemy as it was, even one marked to follow the player.
TEST(UpgradeOffers, AGrantedVideoUpgradesForFreeAndGrowsOnlyThePlayer) {
    UpgradeMenu game("ui-upgrade-video", Wallet{10, 0, 0}, "Levels/Test/OpenRoad");
    UILengthUpgradeView* length = game.Length();
    UIInComeUpgradeView* income = game.InCome();
    ASSERT_NE(length, nullptr);
    SnakeLevel* snake = game.PlayerLevel();
    ASSERT_NE(snake, nullptr);
    const int snakeBefore = snake->CurrentSnakeLevel();
    SnakeEnemy* enemy = ServicesHub::Container->Resolve<EnemiesService>().Enemies().front();
    // With the flag on, an unchanged enemy level shows that the video path skips the enemies, not
    // that this enemy was never meant to follow.
    enemy->_shouldSyncLevelWithPlayerUpgrades = true;
    const int enemyBefore = enemy->Controller()->Level().CurrentSnakeLevel();

    ASSERT_EQ(LookOf(*length), kVideoOffer);
    // The click only asks for a video. The upgrade arrives in a later frame, so the test steps
    // frames until the saved level changes, up to the helper's limit of 600.
    length->RewardedState->Click();
    EXPECT_EQ(TinyPlayerData::LengthLevel(), 0) << "nothing before the video ends";
    ASSERT_TRUE(game.RunUntil([] { return TinyPlayerData::LengthLevel() == 1; }));
    EXPECT_EQ(TinyPlayerData::Coins(), 10);
    EXPECT_EQ(snake->CurrentSnakeLevel(), snakeBefore + 1);
    EXPECT_EQ(enemy->Controller()->Level().CurrentSnakeLevel(), enemyBefore);
    EXPECT_EQ(length->LvlInfo->Text(), "2\n级");
    // The grant ran the menu's refresh: the video offer moved to income.
    EXPECT_EQ(LookOf(*income).videoShown, true);

    // The income offer may show its video button while still loading the next video, so the test
    // waits for the full look, which includes the button being usable.
    ASSERT_TRUE(game.RunUntil([&] { return LookOf(*income) == kVideoOffer; }));
    income->RewardedState->Click();
    ASSERT_TRUE(game.RunUntil([] { return TinyPlayerData::InComeLevel() == 1; }));
    EXPECT_EQ(TinyPlayerData::Coins(), 10);
    EXPECT_EQ(income->LvlInfo->Text(), "2\n级");
    EXPECT_EQ(ui_tests::CurrentState(), "MainMenuState");
}

// A video source whose availability the test sets; it never plays anything.
class HeldVideoSource : public IRewardedVideoSource {
public:
    // Both reports are made inside Start, first that the source is initialised and then that it
    // has no video, so the service knows from the outset that there is nothing to play.
    void Start(Listener& listener) override {
        _listener = &listener;
        listener.OnSdkInitialized();
        listener.OnRewardedAvailabilityChanged(false);
    }
    // Loading does nothing, so availability changes only when the test says so.
    void LoadRewarded() override {}
    void ShowRewarded(const std::string&) override {}
    void Update(float) override {}
    // Start must have run first, since the listener is null until then.
    void SetAvailable(bool available) { _listener->OnRewardedAvailabilityChanged(available); }

private:
    // Borrowed from the caller of Start and not owned here.
    Listener* _listener = nullptr;
};

TEST(UpgradeOffers, WithoutAVideoTheOfferWaitsAndTurnsRewardedWhenOneIsReady) {
    UpgradeMenu game("ui-upgrade-loading", Wallet{0, 0, 0});
    UILengthUpgradeView* length = game.Length();
    ASSERT_NE(length, nullptr);
    auto source = std::make_unique<HeldVideoSource>();
    // Ownership moves to the service on the next line. This raw pointer lets the test keep
    // controlling the source and is valid only while the service holds it.
    HeldVideoSource* held = source.get();
    ServicesHub::Container->Resolve<AdsService>().SetVideoSource(std::move(source));

    // Asking for the video look without a video ends in the waiting look: the video button is
    // visible but unusable, the loading icon replaces the video icon, and the marker is off.
    length->SetRewardedView();
    EXPECT_EQ(LookOf(*length), kLoadingOffer);
    EXPECT_FALSE(Shown(*length->VideoIcon));
    // A request made while waiting must not be granted now or kept for later, so the level is
    // checked again after five frames.
    length->G_RewardUpgrade();
    game.Frames(5);
    EXPECT_EQ(LookOf(*length), kLoadingOffer) << "still waiting";
    EXPECT_EQ(TinyPlayerData::LengthLevel(), 0);

    held->SetAvailable(true);
    // The view is given one frame to notice the new video; nothing calls it directly.
    game.Frames(1);
    EXPECT_EQ(LookOf(*length), kVideoOffer);
    EXPECT_TRUE(Shown(*length->VideoIcon));

    // Waiting starts with a check: a video already there switches the offer at once.
    length->SetLoading();
    EXPECT_EQ(LookOf(*length), kVideoOffer);
}

// A whole run with a scripted tap: the snake's level is sampled frame by frame around the tap, and
// the saved file is read once the game is gone.
TEST(UpgradeOffers, ATapOnTheLengthOfferInARunSavesTheLevelAndGrowsTheSnake) {
    CommandLine c = ui_tests::HeadlessRun("ui-upgrade-run", "1.0 tap LengthCoinButton\n", 1.6,
                                          "Levels/Test/HoleAhead");
    c.level = 1;
    // -1 means that no snake was seen, which the assertion on the level before the tap turns into
    // a failure.
    int levelBefore = -1;
    int levelAfter = -1;
    {
        // The app lives in an inner block, so it is destroyed before the store file is opened
        // below.
        GameApp app(c);
        TinyPlayerData::SetCoins(150);
        while (!app.ShouldStop()) {
            // The time is read before the frame advances it. The limit is set slightly under the
            // tap at 1.0, so no sample taken as before can already include its effect.
            const bool beforeTap = platform::Time::TimeSinceStart() < 0.95;
            app.Frame(0.0f);
            // In the first frames the services, the player or its controller may not exist yet;
            // such frames give no sample.
            if (!ServicesHub::Container)
                continue;
            platform::Node* root = ServicesHub::Container->Resolve<PlayerService>().Player();
            SnakePlayer* player = root ? root->GetComponent<SnakePlayer>() : nullptr;
            if (!player || !player->SnakeController())
                continue;
            const int level = player->SnakeController()->Level().CurrentSnakeLevel();
            // Both values are overwritten as frames pass, so one ends as the last level seen
            // before 0.95 s and the other as the level at the end of the run.
            if (beforeTap)
                levelBefore = level;
            levelAfter = level;
        }
        // Asked while the app still exists, since the state belongs to the running game.
        EXPECT_EQ(ui_tests::CurrentState(), "MainMenuState") << "the tap did not start the level";
    }
    ASSERT_GE(levelBefore, 1) << "the snake stood at the menu before the tap";
    EXPECT_EQ(levelAfter, levelBefore + 1);
    // A fresh store reads the file itself, so this checks what was saved and not what was in
    // memory. The 150 coins less the price of 100 leave 50.
    platform::KeyValueStore store = platform::KeyValueStore::Open(c.dataDir + "/player.json");
    EXPECT_EQ(store.GetInt(TinyPlayerData::LENGTH_LEVEL_KEY), 1);
    EXPECT_EQ(store.GetInt(TinyPlayerData::COINS_KEY), 50);
}

}  // namespace
