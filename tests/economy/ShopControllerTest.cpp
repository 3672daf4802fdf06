/*
 * Checks the shop's prices, random unlocks, saved purchases, worn items, gifts and hat offers
 * against a small made-up config and a real store file. The fixture opens the store in a fresh
 * directory, binds it to PlayerStore and starts a ShopController on it. Tests set up the player
 * through TinyPlayerData, act on the shop, then read the result directly or after reopening the
 * file. Saved purchases must be written before a reopen, so that the new shop starts from them.
 * The bound store, the save hook and the level offer outlive a single test, so teardown clears
 * them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "economy/PlayerStore.h"
#include "economy/ShopController.h"
#include "economy/TinyPlayerData.h"
#include "testing/TestDirs.h"

using namespace game;

namespace {

// Items are told apart by name alone. S0 is the default skin and S4 is in no gift list, so gifts
// cover only part of the locked skins. The price lists are deliberately short, two for skins and
// one for hats, so tests soon run past their ends.
ShopConfig MakeConfig() {
    ShopConfig c;
    c.DefaultSkin = "S0";
    for (const char* name : {"S0", "S1", "S2", "S3", "S4"}) {
        ShopSkinItemConfig skin;
        skin.Name = name;
        c.Skins.push_back(skin);
    }
    for (const char* name : {"H0", "H1", "H2"}) {
        ShopHatItemConfig hat;
        hat.Name = name;
        c.Hats.push_back(hat);
    }
    c.SkinsGifts = {"S1", "S2", "S3"};
    c.UnlockRandomPrices = {100, 300};
    c.UnlockHatsPrices = {50};
    c.GiftCompleteLevelsTarget = 5;
    return c;
}

// The hook is a plain function with no access to the fixture, so its count lives at file scope and
// has to be reset by the test that uses it.
int s_saves = 0;
void CountSaves(platform::KeyValueStore::SaveStep step) {
    // The hook is told about individual steps of a save. Counting just this one makes the total
    // the number of saves, not the number of steps.
    if (step == platform::KeyValueStore::SaveStep::Renamed)
        ++s_saves;
}

class ShopControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testing_support::FreshDir("shop");
        std::filesystem::create_directories(dir);
        Reopen();
    }
    void TearDown() override {
        // The hook is static and would otherwise go on counting saves made by later tests.
        platform::KeyValueStore::SetSaveHookForTests(nullptr);
        ShopController::ClearLevelOffer();
        PlayerStore::Bind(nullptr);
    }
    // What reached the disk, read as the next run of the game would, with a fresh shop.
    ShopController& Reopen() {
        // Assigning the store below destroys the old one, so PlayerStore has to let go of it
        // first. The new store is opened before the old one is destroyed, so values must already
        // be on disk by then to be seen.
        PlayerStore::Bind(nullptr);
        store = std::make_unique<platform::KeyValueStore>(
            platform::KeyValueStore::Open(dir + "/player.json"));
        PlayerStore::Bind(store.get());
        shop = std::make_unique<ShopController>();
        // The config is a fixture member declared before the shop, so it outlives every shop that
        // is given this pointer.
        shop->Init(&config);
        return *shop;
    }
    // Tests compare the returned pointers, so the shop has to hand out the same object for an item
    // each time, not equal copies.
    const ShopItemConfig* Item(const char* name) { return shop->Find(name); }
    // A set makes the comparison independent of the order in which purchases are listed.
    std::set<std::string> Owned() {
        std::set<std::string> names;
        for (const ShopItemConfig* item : shop->PurchasedItems())
            names.insert(item->Name);
        return names;
    }

    ShopConfig config = MakeConfig();
    std::string dir;
    std::unique_ptr<platform::KeyValueStore> store;
    std::unique_ptr<ShopController> shop;
};

TEST_F(ShopControllerTest, TheFirstStartOwnsAndWearsTheDefaultSkin) {
    EXPECT_EQ(TinyPlayerData::PurchasesJSON(), R"({"Items":["S0"]})");
    EXPECT_EQ(TinyPlayerData::SelectedSkinName(), "S0");
    EXPECT_EQ(shop->WornSkin(), Item("S0"));
    EXPECT_EQ(shop->WornHat(), nullptr);
    EXPECT_EQ(ShopController::GiftID(), 0);
    EXPECT_EQ(ShopController::GiftProgress(), 0);
    Reopen();
    // The fresh shop here reads the file again, so ownership set only in memory would not be
    // enough.
    EXPECT_EQ(Owned(), std::set<std::string>{"S0"}) << "the first start reached the disk";
}

TEST_F(ShopControllerTest, PricesFollowTheCountersThenTheMaximum) {
    struct Case {
        int counter;
        int skinPrice;
        int hatPrice;
    };
    // The counter is an index into the price list. For skins 0 gives 100 and 1 gives 300, while 2
    // is past the end and gives the maximum of 4500. Hats have one price, so their counter of 1 is
    // already past it. The 40 checks that a counter far beyond the list is handled too.
    for (const Case& c :
         {Case{0, 100, 50}, Case{1, 300, 4500}, Case{2, 4500, 4500}, Case{40, 4500, 4500}}) {
        TinyPlayerData::SetSkinsPurchaseCounter(c.counter);
        TinyPlayerData::SetHatsPurchaseCounter(c.counter);
        EXPECT_EQ(shop->GetSkinsPrice(), c.skinPrice) << c.counter;
        EXPECT_EQ(shop->GetHatsPrice(), c.hatPrice) << c.counter;
        EXPECT_EQ(shop->GetPrice(ShopItemType::Skin), c.skinPrice);
        EXPECT_EQ(shop->GetPrice(ShopItemType::Hats), c.hatPrice);
    }
}

TEST_F(ShopControllerTest, ARandomUnlockTakesOnlyLockedItemsAndEachOfThemCanComeUp) {
    // Across seeds every locked skin is drawn at some point; the owned ones never are.
    shop->Purchase(Item("S2"), false);
    std::set<std::string> drawn;
    // Each round restores the coins, counter and purchases, because the unlock of the round before
    // has changed all three. Only the seed then differs between draws.
    for (unsigned seed = 0; seed < 60; ++seed) {
        TinyPlayerData::SetCoins(100000);
        TinyPlayerData::SetSkinsPurchaseCounter(0);
        TinyPlayerData::SetPurchasesJSON(R"({"Items":["S0","S2"]})");
        ShopController& fresh = Reopen();
        fresh.SetSeed(seed);
        const ShopItemConfig* won = fresh.UnlockRandom(ShopItemType::Skin);
        ASSERT_NE(won, nullptr);
        drawn.insert(won->Name);
    }
    // Of the five skins, S0 and S2 are owned, which leaves these three to be drawn.
    EXPECT_EQ(drawn, (std::set<std::string>{"S1", "S3", "S4"}));

    // Unlocking until none is left owns each skin once and then refuses without charging.
    TinyPlayerData::SetCoins(100000);
    // With the counter back at 0 the three unlocks cost 100, 300 and 4500, together 4900, so coins
    // can never be the reason for the refusal below.
    TinyPlayerData::SetSkinsPurchaseCounter(0);
    TinyPlayerData::SetPurchasesJSON(R"({"Items":["S0","S2"]})");
    Reopen();
    std::set<std::string> unlocked;
    for (int i = 0; i < 3; ++i) {
        const ShopItemConfig* won = shop->UnlockRandom(ShopItemType::Skin);
        ASSERT_NE(won, nullptr);
        // The insert reports false when the name is already in the set, which would mean the same
        // skin had been won before.
        EXPECT_TRUE(unlocked.insert(won->Name).second) << won->Name << " was sold twice";
        EXPECT_EQ(shop->WornSkin(), won) << "an unlocked skin is worn at once";
    }
    EXPECT_TRUE(shop->IsAllItemsPurchased(ShopItemType::Skin));
    const int coins = TinyPlayerData::Coins();
    ShopController::Refusal why = ShopController::Refusal::None;
    EXPECT_EQ(shop->UnlockRandom(ShopItemType::Skin, {}, &why), nullptr);
    EXPECT_EQ(why, ShopController::Refusal::NothingLocked);
    EXPECT_EQ(TinyPlayerData::Coins(), coins);
    EXPECT_EQ(TinyPlayerData::SkinsPurchaseCounter(), 3) << "a refused unlock counts nothing";
}

TEST_F(ShopControllerTest, TheDrawPrefersTheShownCellsAndFallsBackToAnyLockedItem) {
    TinyPlayerData::SetCoins(10000);
    const ShopItemConfig* won =
        shop->UnlockRandom(ShopItemType::Hats, {Item("H0"), Item("H2"), Item("S1")});
    ASSERT_NE(won, nullptr);
    EXPECT_TRUE(won == Item("H0") || won == Item("H2")) << "a shown hat, never a skin";
    // Every shown cell owned: another locked hat is drawn rather than the price kept for none.
    shop->Purchase(Item("H0"), false);
    shop->Purchase(Item("H2"), false);
    // H1 is the only locked hat left. The first draw raised the counter to 1, so this one costs
    // 4500 and the 9950 coins that remain cover it.
    EXPECT_EQ(shop->UnlockRandom(ShopItemType::Hats, {Item("H0"), Item("H2")}), Item("H1"));
}

TEST_F(ShopControllerTest, TooFewCoinsBuyNothingAndWriteNothing) {
    // One coin below the first skin price of 100.
    TinyPlayerData::SetCoins(99);
    const std::string before = store->ToJson();
    ShopController::Refusal why = ShopController::Refusal::None;
    EXPECT_EQ(shop->UnlockRandom(ShopItemType::Skin, {}, &why), nullptr);
    EXPECT_EQ(why, ShopController::Refusal::TooFewCoins);
    // Comparing the whole store as text catches a change to any key, not just to the coins.
    EXPECT_EQ(store->ToJson(), before);
    TinyPlayerData::SetCoins(100);
    EXPECT_NE(shop->UnlockRandom(ShopItemType::Skin), nullptr) << "the exact price is enough";
    EXPECT_EQ(TinyPlayerData::Coins(), 0);
}

TEST_F(ShopControllerTest, APurchaseIsOneSaveOfCoinsOwnershipCounterAndWornItem) {
    TinyPlayerData::SetCoins(250);
    // The hook is set after the coins, so that the saves of the setup are not counted.
    platform::KeyValueStore::SetSaveHookForTests(&CountSaves);
    s_saves = 0;
    const ShopItemConfig* won = shop->UnlockRandom(ShopItemType::Hats);
    ASSERT_NE(won, nullptr);
    EXPECT_EQ(s_saves, 1) << "one store save holds the whole purchase";
    platform::KeyValueStore::SetSaveHookForTests(nullptr);

    // The checks below read the reopened file, so they show that the single save held every part
    // of the purchase. The 250 coins less the first hat price of 50 leave 200.
    ShopController& next = Reopen();
    EXPECT_EQ(TinyPlayerData::Coins(), 200);
    EXPECT_TRUE(next.IsPurchased(next.Find(won->Name)));
    EXPECT_EQ(next.WornHat(), next.Find(won->Name));
    EXPECT_EQ(TinyPlayerData::HatsPurchaseCounter(), 1);
    EXPECT_EQ(next.GetHatsPrice(), 4500);
}

TEST_F(ShopControllerTest, UnknownSavedNamesAreSkippedAndTheRestKept) {
    // S3 and H1 are known, "Gone" matches no item and 7 is not even a string. A bad entry is
    // passed over without dropping those after it, and S0 is owned although the list lacks it.
    TinyPlayerData::SetPurchasesJSON(R"({"Items":["S3","Gone",7,"H1"]})");
    TinyPlayerData::SetSelectedSkinName("Gone");
    TinyPlayerData::SetSelectedHatName("AlsoGone");
    Reopen();
    EXPECT_EQ(Owned(), (std::set<std::string>{"S0", "S3", "H1"})) << "the default is always owned";
    // An unknown worn skin falls back to the default, while an unknown hat falls back to none,
    // since the snake can go without a hat but not without a skin.
    EXPECT_EQ(shop->WornSkin(), Item("S0"));
    EXPECT_EQ(shop->WornHat(), nullptr);
    // Brackets nested 100000 deep would exhaust the stack of a parser that recurses without a
    // depth limit, so the load has to reject them instead of crashing.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    for (const std::string& broken :
         {std::string("not json"), std::string("[1,2]"), std::string(R"({"Items":"S3"})"), deep}) {
        TinyPlayerData::SetPurchasesJSON(broken);
        Reopen();
        // The message is cut to 20 characters so a failure does not print the 200000 brackets.
        EXPECT_EQ(Owned(), std::set<std::string>{"S0"}) << broken.substr(0, 20);
    }
}

TEST_F(ShopControllerTest, PickingWearsOwnedItemsAndTakesAWornHatOff) {
    // Purchase with false gives ownership without putting the item on; the picks below depend on
    // S1 and H0 being owned but not yet worn.
    shop->Purchase(Item("S1"), false);
    shop->Purchase(Item("H0"), false);
    EXPECT_FALSE(shop->Pick(*Item("S2"))) << "a locked item cannot be worn";
    EXPECT_TRUE(shop->Pick(*Item("S1")));
    EXPECT_FALSE(shop->Pick(*Item("S1"))) << "a worn skin stays on";
    EXPECT_EQ(shop->WornSkin(), Item("S1"));
    EXPECT_TRUE(shop->Pick(*Item("H0")));
    EXPECT_EQ(shop->WornHat(), Item("H0"));
    // Picking the worn hat again takes it off and still returns true, because something changed. A
    // worn skin returns false, as it cannot be removed.
    EXPECT_TRUE(shop->Pick(*Item("H0")));
    EXPECT_EQ(shop->WornHat(), nullptr);
}

TEST_F(ShopControllerTest, GiftsWalkTheListPastOwnedSkins) {
    // Gifts [S1, S2, S3], S2 owned, at index 1: the next pick moves to 2.
    shop->Purchase(Item("S2"), false);
    ShopController::SetGiftID(1);
    shop->TryPickAnotherGiftID();
    EXPECT_EQ(ShopController::GiftID(), 2);
    EXPECT_EQ(shop->GetCurrentGiftConfig(), Item("S3"));

    // Progress towards it; ready at the target.
    for (int i = 0; i < 5; ++i) {
        // Checked before each step, so the gift must not be ready at progress 0 to 4. The fifth
        // step reaches the target of 5, and the fraction becomes 5/5.
        EXPECT_FALSE(shop->IsGiftReady());
        shop->AddGiftProgress();
    }
    EXPECT_TRUE(shop->IsGiftReady());
    EXPECT_FLOAT_EQ(shop->GetGiftProgress(), 1.0f);

    // Taking it owns and wears it, counts as a skin unlock, and moves on (wrapping) to S1.
    shop->TakeGift();
    EXPECT_TRUE(shop->IsPurchased(Item("S3")));
    EXPECT_EQ(TinyPlayerData::SelectedSkinName(), "S3");
    EXPECT_EQ(TinyPlayerData::SkinsPurchaseCounter(), 1);
    EXPECT_EQ(shop->GetSkinsPrice(), 300);
    EXPECT_EQ(ShopController::GiftProgress(), 0);
    EXPECT_EQ(ShopController::GiftID(), 0);

    // Skipping moves on by one without owning; the last gift owned leaves no gifts at all.
    shop->AddGiftProgress();
    // The skip drops the progress just added and walks on from index 0. Index 1 is S2 and index 2
    // is S3, both owned, so it comes back round to S1.
    shop->SkipGif();
    EXPECT_EQ(ShopController::GiftProgress(), 0);
    EXPECT_EQ(shop->GetCurrentGiftConfig(), Item("S1")) << "S2 is owned: back round to S1";
    EXPECT_FALSE(shop->IsPurchased(Item("S1")));
    // Progress is 0 here, yet the gift is still handed over: TakeGift does not ask for full
    // progress, so a caller has to check IsGiftReady first.
    shop->TakeGift();
    EXPECT_FALSE(shop->HasGifts());
    EXPECT_EQ(shop->GetCurrentGiftConfig(), nullptr);
    shop->AddGiftProgress();
    EXPECT_EQ(ShopController::GiftProgress(), 0) << "no progress once every gift is owned";
}

TEST_F(ShopControllerTest, HatOffersWalkTheHatsPastOwnedOnes) {
    // Hats [H0, H1, H2], H1 owned, index 1: the level offers H2 and the index becomes 2.
    shop->Purchase(Item("H1"), false);
    shop->SetCurrentHatIndex(1);
    // This getter also moves the saved index: it steps past the owned H1 and leaves the index on
    // the hat it returns.
    EXPECT_EQ(shop->GetActualHatConfig(), Item("H2"));
    EXPECT_EQ(shop->CurrentHatIndex(), 2);
    // Declined: the next offer wraps round to H0.
    shop->SkipActualHatConfig();
    EXPECT_EQ(shop->CurrentHatIndex(), 0);
    EXPECT_EQ(shop->GetActualHatConfig(), Item("H0"));

    // Kept: owned, worn and counted in one go, and the offer moves on.
    ShopController::PickedHatItem = static_cast<const ShopHatItemConfig*>(Item("H0"));
    shop->KeepPickedHat();
    EXPECT_EQ(ShopController::PickedHatItem, nullptr);
    EXPECT_EQ(shop->WornHat(), Item("H0"));
    EXPECT_EQ(TinyPlayerData::HatsPurchaseCounter(), 1);
    // The walk passes H0, which was just kept, and H1, owned from the start, so H2 is the only hat
    // left to offer.
    EXPECT_EQ(shop->GetActualHatConfig(), Item("H2"));
    shop->Purchase(Item("H2"), false);
    EXPECT_EQ(shop->GetActualHatConfig(), nullptr) << "every hat owned: no offer";
    ShopController::PickedHatItem = nullptr;
    // With no picked hat this must do nothing, so the counter stays at the 1 set by keeping H0.
    shop->KeepPickedHat();
    EXPECT_EQ(TinyPlayerData::HatsPurchaseCounter(), 1) << "nothing to keep";
}

}  // namespace
