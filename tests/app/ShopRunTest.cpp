// The shop end to end: from a fresh data directory a win on the long finish pays enough for
// the first unlock; the unlocked skin is worn at once, reaches the disk in the same save as
// its price, dresses the snake of the next run, and is never sold again.
#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/EventStream.h"
#include "app/GameApp.h"
#include "economy/ShopController.h"
#include "economy/TinyPlayerData.h"
#include "framework/GameSceneReferences.h"
#include "framework/PlayerService.h"
#include "framework/ServicesHub.h"
#include "platform/core/Node.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIText.h"
#include "snake/body/SnakeView.h"
#include "snake/control/SnakePlayer.h"
#include "snake/control/SnakePlayerController.h"
#include "testing/HeadlessRun.h"
#include "ui/UICompleteLevelPanel.h"
#include "ui/UIHatsPromoPanel.h"
#include "ui/UIPrizeUnlockPanel.h"
#include "ui/UIShopPanel.h"

using namespace game;

namespace {

// The finger goes down once and is neither moved nor lifted by the script; whatever else a test
// does, it does by calling the panels directly.
constexpr const char* kHoldFinger = "1.0 down 270 700\n";

// Frames until `done` holds (or the run's time is up); false when it never did.
template <class F>
bool RunUntil(GameApp& app, F done) {
    // The condition is asked after each frame and before the next ShouldStop, so one that comes
    // true on the very last frame still counts. The callers' lambdas also leave the panel they
    // found in a captured pointer.
    while (!app.ShouldStop()) {
        app.Frame(0.0f);
        if (done())
            return true;
    }
    return false;
}

// A run's event lines by event name, each line parsed once as it comes: the frame loops below
// ask every frame, and the stream grows all run long.
class RunEvents {
public:
    explicit RunEvents(GameApp& app) : app_(app) {}

    // Parses only the lines added since the last call, whatever name is asked for: with 10 read
    // and 13 in the stream, it parses 3. A name not seen yet gives an empty list. The reference
    // stays valid, but its list can grow on any later call, so callers that keep the events copy
    // them.
    const std::vector<nlohmann::json>& Named(const std::string& name) {
        const auto& lines = app_.Events()->Lines();
        for (; read_ < lines.size(); ++read_) {
            auto e = nlohmann::json::parse(lines[read_]);
            byName_[e.value("event", "")].push_back(std::move(e));
        }
        return byName_[name];
    }

private:
    GameApp& app_;
    std::size_t read_ = 0;
    std::map<std::string, std::vector<nlohmann::json>> byName_;
};

// Gives null until the player's node, its SnakePlayer and the controller all exist, so it can be
// polled while a level is still loading.
SnakePlayerController* PlayerController() {
    platform::Node* root = ServicesHub::Container->Resolve<PlayerService>().Player();
    SnakePlayer* player = root ? root->GetComponent<SnakePlayer>() : nullptr;
    return player ? player->SnakeController() : nullptr;
}

// The last state line alone decides, since earlier visits to the menu stay in the stream. The
// controller is required too, because the tests go on to look at its snake.
bool InMainMenu(RunEvents& events) {
    const auto& states = events.Named("state");
    return !states.empty() && states.back().at("name") == "MainMenuState" && PlayerController();
}

TEST(ShopRun, AWinPaysForAnUnlockThatIsWornKeptAndNeverSoldAgain) {
    game::CommandLine first =
        testing_support::HeadlessRun("shop-run", kHoldFinger, 90.0, "Levels/Test/FinishLong");
    // These two outlive the first app: the second run is checked against them after everything the
    // first app owned is gone.
    std::string bought;
    int balanceAfter = 0;
    {
        GameApp app(first);
        RunEvents events(app);
        UICompleteLevelPanel* panel = nullptr;
        ASSERT_TRUE(RunUntil(app, [&] {
            platform::Node* ui = GameSceneReferences::UiRoot();
            panel = ui ? ui->GetComponentInChildren<UICompleteLevelPanel>(true) : nullptr;
            // A visible panel is not enough: the skip button must be active, since the next step
            // is the action of declining the offer.
            return panel && panel->IsVisible() && panel->SkipButton->ActiveInHierarchy();
        })) << "the level was won";
        panel->G_NoThanks();
        // The menu shown before the level left its own state lines, so the count taken here makes
        // the wait ask for a state entered after this point.
        const std::size_t menusBefore = events.Named("state").size();
        ASSERT_TRUE(RunUntil(app, [&] {
            return events.Named("state").size() > menusBefore && InMainMenu(events);
        })) << "the next attempt reached the menu";

        ShopController& shop = *ShopController::Instance;
        const int price = shop.GetSkinsPrice();
        ASSERT_GE(TinyPlayerData::Coins(), price) << "one win pays for the first unlock";
        // Read before the unlock spends them; the purchase event, and later the reloaded store,
        // must show exactly this amount less the price.
        const int coins = TinyPlayerData::Coins();
        UIShopPanel& shopPanel = *UIShopPanel::Instance;
        shopPanel.Show();
        ASSERT_EQ(shopPanel.CurrentKind(), ShopItemType::Skin);
        shopPanel.OnUIAction("G_Unlock");

        auto purchases = events.Named("purchase");
        ASSERT_EQ(purchases.size(), 1u);
        bought = purchases[0]["item"];
        EXPECT_EQ(purchases[0]["kind"], "skin");
        EXPECT_EQ(purchases[0]["price"], price);
        balanceAfter = coins - price;
        EXPECT_EQ(purchases[0]["balance"], balanceAfter);
        EXPECT_EQ(TinyPlayerData::SelectedSkinName(), bought) << "worn at once";
        auto wears = events.Named("wear");
        ASSERT_FALSE(wears.empty());
        EXPECT_EQ(wears.back()["item"], bought);

        // The cast down from the general item type rests on the item being a skin, which the kind
        // in the purchase event was checked for above.
        const auto* skin = static_cast<const ShopSkinItemConfig*>(shop.Find(bought));
        ASSERT_NE(skin, nullptr);
        EXPECT_FALSE(shop.IsPurchased(shop.Find(shop.Config().DefaultSkin)) &&
                     bought == shop.Config().DefaultSkin);
        SnakePlayerController* snake = PlayerController();
        ASSERT_NE(snake, nullptr);
        // Compares material pointers or handles as the library returns them for the skin's path,
        // so the snake must wear the library's own material for it.
        EXPECT_EQ(snake->View().BodyRenderer().SharedMaterials().at(0),
                  platform::MaterialLibrary::Current()->LoadMaterial(skin->SnakeMaterial.path))
            << "the snake in the menu wears it too";
        // The draw plays out and the shop closes.
        for (int i = 0; i < 120; ++i)
            app.Frame(0.0f);
        shopPanel.OnUIAction("G_Close");
    }

    // The next run: a new game on the same data.
    game::CommandLine second = first;
    // The copied options keep the same data directory, which is what carries the purchase over.
    // Without a script no finger starts the level, so the run stays in the menu.
    second.inputFile.clear();
    second.seconds = 4.0;
    GameApp app(second);
    RunEvents events(app);
    ASSERT_TRUE(RunUntil(app, [&] { return InMainMenu(events); }));
    EXPECT_EQ(TinyPlayerData::Coins(), balanceAfter);
    EXPECT_EQ(TinyPlayerData::SelectedSkinName(), bought);
    ShopController& shop = *ShopController::Instance;
    // The item is looked up again by name, because the pointer from the first run belonged to a
    // shop that no longer exists.
    const auto* skin = static_cast<const ShopSkinItemConfig*>(shop.Find(bought));
    ASSERT_TRUE(shop.IsPurchased(skin)) << "kept in the saved data";
    SnakePlayerController* snake = PlayerController();
    ASSERT_NE(snake, nullptr);
    EXPECT_EQ(snake->View().BodyRenderer().SharedMaterials().at(0),
              platform::MaterialLibrary::Current()->LoadMaterial(skin->SnakeMaterial.path))
        << "the next run's snake wears it";

    // Every later unlock is of another skin.
    TinyPlayerData::SetCoins(1000000);
    std::set<std::string> sold{bought};
    while (const ShopItemConfig* next = shop.UnlockRandom(ShopItemType::Skin))
        EXPECT_TRUE(sold.insert(next->Name).second) << next->Name << " sold twice";
    // The set began with the skin bought in the first run, so only the default is missing from it:
    // of 10 skins, 9 would be in the set.
    EXPECT_EQ(sold.size() + 1, shop.Config().Skins.size()) << "all but the default were sold";
}

// Null while there is no UI root or no such panel. The waits call it again every frame, so they do
// not hold on to a panel from an earlier frame.
template <class T>
T* Find() {
    platform::Node* ui = GameSceneReferences::UiRoot();
    return ui ? ui->GetComponentInChildren<T>(true) : nullptr;
}

TEST(ShopRun, AHatTakenOnTheLevelIsOfferedAfterTheWinAndKeptThroughTheVideo) {
    GameApp app(testing_support::HeadlessRun("shop-hat-promo", kHoldFinger, 60.0,
                                             "Levels/Test/HatPromoRun"));
    RunEvents events(app);
    UIHatsPromoPanel* promo = nullptr;
    ASSERT_TRUE(RunUntil(app, [&] {
        promo = Find<UIHatsPromoPanel>();
        return promo && promo->IsVisible() && promo->RewardedButton->Interactable();
    })) << "the promotion follows the win";
    ShopController& shop = *ShopController::Instance;
    // Kept in a local because the shared pick is cleared once the hat is given, as checked further
    // down.
    const ShopHatItemConfig* offered = ShopController::PickedHatItem;
    ASSERT_NE(offered, nullptr);
    EXPECT_EQ(offered, &shop.Config().Hats.front()) << "the first locked hat is offered first";
    EXPECT_FALSE(shop.IsPurchased(offered));
    promo->OnUIAction("G_GetHat");
    UICompleteLevelPanel* complete = nullptr;
    // The hat is not checked right after the action: the video has to play first, and the level
    // reward appearing is the sign that it is over.
    ASSERT_TRUE(RunUntil(app, [&] {
        complete = Find<UICompleteLevelPanel>();
        return complete && complete->IsVisible();
    })) << "the level reward still follows";
    EXPECT_TRUE(shop.IsPurchased(offered));
    EXPECT_EQ(shop.WornHat(), offered);
    EXPECT_EQ(TinyPlayerData::HatsPurchaseCounter(), 1);
    EXPECT_EQ(ShopController::PickedHatItem, nullptr);
    EXPECT_EQ(shop.CurrentHatIndex(), 1) << "the next level offers the next hat";
    auto purchases = events.Named("purchase");
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_EQ(purchases[0]["item"], offered->Name);
    EXPECT_EQ(purchases[0]["kind"], "hat");
    // The video pays for the hat, so the purchase is still reported, but at no cost in coins.
    EXPECT_EQ(purchases[0]["price"], 0);
}

TEST(ShopRun, TheFifthWinOpensThePrizeAndTheVideoGivesTheGiftSkin) {
    game::CommandLine run =
        testing_support::HeadlessRun("shop-prize", kHoldFinger, 60.0, "Levels/Test/FinishLong");
    // Not a first start, and four wins counted already.
    std::ofstream(run.dataDir + "/player.json")
        << R"({"GiftProgress": 4, "PurchasesJSON": "{\"Items\":[\"Meadow\"]}"})";
    // Built only after the store is written, so that it starts from four counted wins; the win
    // below makes it five, the number that opens the prize.
    GameApp app(run);
    RunEvents events(app);
    UICompleteLevelPanel* complete = nullptr;
    ASSERT_TRUE(RunUntil(app, [&] {
        complete = Find<UICompleteLevelPanel>();
        return complete && complete->IsVisible() && complete->SkipButton->ActiveInHierarchy();
    }));
    EXPECT_EQ(ShopController::GiftProgress(), 5) << "this win counted";
    ASSERT_NE(complete->GiftPercents, nullptr);
    complete->G_NoThanks();
    UIPrizeUnlockPanel* prize = nullptr;
    ASSERT_TRUE(RunUntil(app, [&] {
        prize = Find<UIPrizeUnlockPanel>();
        return prize && prize->IsShown() && prize->GetRewardButton->Interactable();
    })) << "the prize opens after the coins instead of the next level";
    EXPECT_EQ(complete->GiftPercents->Text(), "100%");
    ShopController& shop = *ShopController::Instance;
    // Taken before the gift is accepted, because afterwards the same call names the next gift, and
    // the checks below need the one that was given.
    const ShopSkinItemConfig* gift = shop.GetCurrentGiftConfig();
    ASSERT_NE(gift, nullptr);
    // Counted before the gift is taken, so the wait needs a fresh level load as well as the menu,
    // not the load of the level just won.
    const std::size_t loadsBefore = events.Named("level_loaded").size();
    prize->OnUIAction("G_TakeGift");
    ASSERT_TRUE(RunUntil(app, [&] {
        return events.Named("level_loaded").size() > loadsBefore && InMainMenu(events);
    })) << "the next level follows the gift";
    EXPECT_TRUE(shop.IsPurchased(gift));
    EXPECT_EQ(TinyPlayerData::SelectedSkinName(), gift->Name);
    // Taking the gift starts the count over, from 5 back to 0.
    EXPECT_EQ(ShopController::GiftProgress(), 0);
    EXPECT_NE(shop.GetCurrentGiftConfig(), gift) << "the next gift is another skin";
    EXPECT_EQ(TinyPlayerData::SkinsPurchaseCounter(), 1);
    EXPECT_EQ(PlayerController()->View().BodyRenderer().SharedMaterials().at(0),
              platform::MaterialLibrary::Current()->LoadMaterial(gift->SnakeMaterial.path))
        << "the next level's snake wears the gift";
}

}  // namespace
