/*
 * Checks how the player's saved values are read, changed and written. TinyPlayerData's static
 * calls work on whichever store is bound to PlayerStore, and the fixture binds one backed by
 * player.json in a fresh directory, so no test sees another's values. An expectation made before
 * Reopen() looks at memory, one made after it looks at what was saved. Some tests write to the
 * store directly to plant values that the normal calls would not leave there.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <utility>
#include <vector>

#include "economy/PlayerDataCommit.h"
#include "economy/PlayerStore.h"
#include "economy/TinyPlayerData.h"
#include "testing/TestDirs.h"

using namespace game;

namespace {

class TinyPlayerDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testing_support::FreshDir("tiny");
        std::filesystem::create_directories(dir);
        Reopen();
    }
    // The fixture's members are destroyed after TearDown, so the static binding is cleared while
    // the store it points to still exists.
    void TearDown() override { PlayerStore::Bind(nullptr); }
    // Reads what reached the disk, as the next run of the game would.
    void Reopen() {
        // Unbinding comes first because the assignment below destroys the old store, and
        // PlayerStore would otherwise hold a pointer to a dead object in between.
        PlayerStore::Bind(nullptr);
        store = std::make_unique<platform::KeyValueStore>(
            platform::KeyValueStore::Open(dir + "/player.json"));
        PlayerStore::Bind(store.get());
    }
    std::string dir;
    // Owns the store; PlayerStore is handed only the raw pointer.
    std::unique_ptr<platform::KeyValueStore> store;
};

TEST_F(TinyPlayerDataTest, FreshInstallDefaults) {
    EXPECT_EQ(TinyPlayerData::Coins(), 0);
    EXPECT_EQ(TinyPlayerData::LengthLevel(), 0);
    EXPECT_EQ(TinyPlayerData::InComeLevel(), 0);
    EXPECT_EQ(TinyPlayerData::HatsPurchaseCounter(), 0);
    EXPECT_EQ(TinyPlayerData::SkinsPurchaseCounter(), 0);
    EXPECT_EQ(TinyPlayerData::CurrentStyleID(), 0);
    EXPECT_EQ(TinyPlayerData::LevelLeftToNextStyle(), 5);
    EXPECT_EQ(TinyPlayerData::SelectedSkinName(), "");
    EXPECT_EQ(TinyPlayerData::SelectedHatName(), "");
    EXPECT_EQ(TinyPlayerData::PurchasesJSON(), "");
    EXPECT_FALSE(TinyPlayerData::IsRateUsShowed());
    EXPECT_FALSE(TinyPlayerData::GetTutorialLevelComplete(0));
    // The second argument is the caller's fallback for a missing key. The vibration check passes 1
    // and expects 1, so an absent key must give the fallback and not a fixed 0.
    EXPECT_EQ(TinyPlayerData::GetInt(TinyPlayerData::CURRENT_LEVEL_INDEX_KEY, 0), 0);
    EXPECT_EQ(TinyPlayerData::GetInt(TinyPlayerData::VIBRO_ENABLED_KEY, 1), 1);
}

// Writes through TinyPlayerData but reads back through the raw store with literal key strings.
// Changing a key's text would leave existing saves unread, and it fails here, so the spellings
// below have to stay exactly as they are.
TEST_F(TinyPlayerDataTest, EveryWriteReachesTheDiskAtOnceUnderItsKey) {
    TinyPlayerData::AddCoins(120);
    TinyPlayerData::UpgradeLength();
    TinyPlayerData::UpgradeIncome();
    TinyPlayerData::SetSelectedSkinName("Tiger");
    TinyPlayerData::SetSelectedHatName("Crown");
    TinyPlayerData::SetIsRateUsShowed(true);
    TinyPlayerData::SetLevelLeftToNextStyle(0);
    TinyPlayerData::SetTutorialLevelComplete(0, true);
    // The level index and the hat index are saved at once too: quitting right after a win
    // must not lose the new level.
    TinyPlayerData::SetInt(TinyPlayerData::CURRENT_LEVEL_INDEX_KEY, 7);
    TinyPlayerData::SetInt(TinyPlayerData::CURRENT_HAT_INDEX_KEY, 2);
    Reopen();
    EXPECT_EQ(store->GetInt("Coins"), 120);
    EXPECT_EQ(store->GetInt("LengthLevel"), 1);
    EXPECT_EQ(store->GetInt("InComeLevel"), 1);
    EXPECT_EQ(store->GetString("SelectedSkinName"), "Tiger");
    EXPECT_EQ(store->GetString("SelectedHatName"), "Crown");
    EXPECT_EQ(store->GetInt("IsRateUsShowed"), 1);
    // With 5 as the fallback, a lost write would read as 5, which tells a stored 0 from a missing
    // key.
    EXPECT_EQ(store->GetInt("LevelLeftToNextStyle", 5), 0) << "a stored 0 is not the default";
    EXPECT_EQ(store->GetInt("IsTutorialCompleted_0"), 1);
    EXPECT_FALSE(TinyPlayerData::GetTutorialLevelComplete(5)) << "tutorial flags are per level";
    EXPECT_EQ(store->GetInt("CurrenLevelIndex"), 7);
    EXPECT_EQ(store->GetInt("CURRENT_HAT_INDEX_KEY"), 2);
}

// From 0, +50 gives 50. Then -80 stops at 0, so the change reported is -50 and not -80. The last
// -1 leaves 0 as it was: OnCurrencyChanged still raises 0, while OnCoinsChanged stays silent.
TEST_F(TinyPlayerDataTest, AddCoinsRaisesTheNewBalanceOnceAndASpendPastItEmptiesIt) {
    std::vector<int> seen;
    std::vector<std::pair<int, int>> changes;
    auto token =
        TinyPlayerData::OnCurrencyChanged.Subscribe([&](int balance) { seen.push_back(balance); });
    auto coinsToken = TinyPlayerData::OnCoinsChanged.Subscribe(
        [&](int balance, int delta) { changes.emplace_back(balance, delta); });
    TinyPlayerData::AddCoins(50);
    TinyPlayerData::AddCoins(-80);
    TinyPlayerData::AddCoins(-1);
    // The events are static and the handlers capture this test's locals by reference, so both must
    // be gone before it returns.
    TinyPlayerData::OnCurrencyChanged.Unsubscribe(token);
    TinyPlayerData::OnCoinsChanged.Unsubscribe(coinsToken);
    EXPECT_EQ(seen, (std::vector<int>{50, 0, 0}));
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{50, 50}, {0, -50}}))
        << "the coins line tells the change made, and an empty purse does not change";
    EXPECT_EQ(TinyPlayerData::Coins(), 0);
}

// The debt is planted straight in the store. Adding 10 must give 10, where counting from the
// stored -40 would give -30.
TEST_F(TinyPlayerDataTest, ANegativeStoredBalanceReadsAsNone) {
    store->SetInt(TinyPlayerData::COINS_KEY, -40);
    EXPECT_EQ(TinyPlayerData::Coins(), 0);
    TinyPlayerData::AddCoins(10);
    EXPECT_EQ(TinyPlayerData::Coins(), 10) << "counted from 0, not from the debt";
}

TEST_F(TinyPlayerDataTest, BooleansReadAnyNonZeroAsTrue) {
    store->SetInt("IsRateUsShowed", 7);
    EXPECT_TRUE(TinyPlayerData::IsRateUsShowed());
    store->SetInt("IsTutorialCompleted_3", -1);
    EXPECT_TRUE(TinyPlayerData::GetTutorialLevelComplete(3));
}

// INT_MAX - 10 + 100 does not fit in an int and must stop at INT_MAX. The INT_MIN rows also catch
// a spend computed by negating the amount, since -INT_MIN does not fit either.
TEST_F(TinyPlayerDataTest, TheBalanceHoldsBetweenZeroAndTheIntLimitInsteadOfWrapping) {
    const struct {
        int balance, amount, expected;
    } cases[] = {{INT_MAX - 10, 100, INT_MAX},
                 {INT_MAX, INT_MAX, INT_MAX},
                 {5, -100, 0},
                 {200, INT_MIN, 0},
                 {INT_MAX, -1, INT_MAX - 1},
                 {INT_MAX, INT_MIN, 0},
                 {0, INT_MIN, 0}};
    for (const auto& c : cases) {
        // Sets the balance afresh, so no row depends on the one before it.
        TinyPlayerData::SetCoins(c.balance);
        TinyPlayerData::AddCoins(c.amount);
        EXPECT_EQ(TinyPlayerData::Coins(), c.expected) << c.balance << " + " << c.amount;
    }
}

// Goes through three purchases in turn: one with a nested commit whose outer scope is never
// committed, one abandoned outright, and one committed. The balance starts at 300 and only the
// last purchase may lower it.
TEST_F(TinyPlayerDataTest, ACommitSavesItsWritesTogetherOrPutsThemBack) {
    TinyPlayerData::SetCoins(300);
    {
        PlayerDataCommit purchase;
        TinyPlayerData::UpgradeLength();
        {
            PlayerDataCommit inner;  // joins the purchase: saves nothing by itself
            TinyPlayerData::AddCoins(-100);
            TinyPlayerData::SetSelectedHatName("Crown");
            inner.Commit();
        }
        EXPECT_EQ(TinyPlayerData::Coins(), 200) << "the values change in memory at once";
        // Reopening inside the open purchase swaps the 200 held in memory for the file's content.
        // Reading 300 and length 0 shows that the inner Commit() saved nothing.
        Reopen();
        EXPECT_EQ(TinyPlayerData::Coins(), 300) << "but none reaches the disk before the commit";
        EXPECT_EQ(TinyPlayerData::LengthLevel(), 0);
    }
    EXPECT_EQ(TinyPlayerData::Coins(), 300);

    {
        PlayerDataCommit purchase;
        TinyPlayerData::UpgradeIncome();
        TinyPlayerData::AddCoins(-120);
        TinyPlayerData::SetSelectedSkinName("Tiger");
        // Left without Commit(), as when an exception cuts a purchase short.
    }
    EXPECT_EQ(TinyPlayerData::InComeLevel(), 0) << "put back";
    EXPECT_EQ(TinyPlayerData::Coins(), 300);
    // The skin had no key before this purchase, so undoing it means removing the key; leaving an
    // empty string behind would still fail.
    EXPECT_FALSE(store->HasKey(TinyPlayerData::SELECTED_SKIN_KEY)) << "a new key is removed";

    {
        PlayerDataCommit purchase;
        TinyPlayerData::UpgradeIncome();
        TinyPlayerData::AddCoins(-120);
        // Only the outermost Commit() saves: 300 - 120 = 180 and the income level reach the file
        // together.
        purchase.Commit();
    }
    Reopen();
    EXPECT_EQ(TinyPlayerData::InComeLevel(), 1);
    EXPECT_EQ(TinyPlayerData::Coins(), 180);
    // Made outside any commit scope, so the reopened store must already hold 180 + 5 = 185.
    TinyPlayerData::AddCoins(5);
    Reopen();
    EXPECT_EQ(TinyPlayerData::Coins(), 185) << "after the commit every write saves at once again";
}

}  // namespace
