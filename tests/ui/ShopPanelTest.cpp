// The shop panel in the running game: the unlock's draw among the shown locked cells, closing
// it mid-draw, refusals that take nothing, wearing by tapping, and the menu button's mark.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "GameRun.h"
#include "economy/PlayerStore.h"
#include "economy/ShopController.h"
#include "economy/TinyPlayerData.h"
#include "platform/core/Node.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIText.h"
#include "ui/UIShopButton.h"
#include "ui/UIShopItemView.h"
#include "ui/UIShopPanel.h"
#include "ui/UISwipeGalleryPage.h"

using namespace game;
using ui_tests::HeadlessRun;

namespace {

// A game in the main menu whose player owns the named items (the default skin besides).
class ShopPanelTest : public ::testing::Test {
protected:
    // Drives the shop in a full game: each test writes a save, starts the app, waits for the main
    // menu and opens the shop with the menu button, all through Start. Actions then go through the
    // panel, its cells or the controller, and the checks compare three places: the cells' views,
    // TinyPlayerData and the stored save. Frames lets time pass for the draw, the page change and
    // the video, while the purchase itself is settled within the call.
    void Start(const std::string& name, const std::string& owned, int coins) {
        game::CommandLine c = HeadlessRun("shop-panel-" + name, "", 30.0);
        // The purchases are JSON inside a JSON string, so `owned` has to come with its quotes
        // already escaped, as in \"Meadow\",\"Tiger\". The stream is a temporary and closes at the
        // end of this statement, so the file is complete before the app reads it.
        std::ofstream(c.dataDir + "/player.json")
            << R"({"Coins": )" << coins << R"(, "PurchasesJSON": "{\"Items\":[)" << owned
            << R"(]}", "SelectedSkinName": "Meadow", "CurrenLevelIndex": 1})";
        app = std::make_unique<GameApp>(c);
        while (!app->ShouldStop() && ui_tests::CurrentState() != "MainMenuState")
            app->Frame(0.0f);
        ASSERT_EQ(ui_tests::CurrentState(), "MainMenuState");
        shop = ShopController::Instance;
        panel = UIShopPanel::Instance;
        ASSERT_NE(shop, nullptr);
        ASSERT_NE(panel, nullptr);
        menuButton = ui_tests::FindPanel<UIShopButton>();
        ASSERT_NE(menuButton, nullptr);
        menuButton->G_OpenShop();
        ASSERT_TRUE(panel->IsShown());
    }
    // Sixty frames make a second of game time, so Frames(30) is half a second.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            app->Frame(0.0f);
    }
    // Searches below the panel's root, so cells of a page that is not in view are found too. Null
    // if there is no such cell.
    UIShopItemView* Cell(const std::string& item) {
        platform::Node* root = panel->Root;
        platform::Node* cell = root->FindDeep(UIShopItemView::CELL_NAME_PREFIX + item);
        return cell ? cell->GetComponent<UIShopItemView>() : nullptr;
    }
    // Both views are checked, as a cell showing the two at once would be wrong. A missing cell
    // counts as not owned.
    bool ShownOwned(const std::string& item) {
        UIShopItemView* cell = Cell(item);
        return cell && cell->ActiveView->ActiveSelf() && !cell->Lockedview->ActiveSelf();
    }
    std::string Message() { return panel->Message->Text(); }

    // Owns the game that the three pointers below reach into; they are set by Start and good only
    // while it lives.
    std::unique_ptr<GameApp> app;
    ShopController* shop = nullptr;
    UIShopPanel* panel = nullptr;
    UIShopButton* menuButton = nullptr;
};

TEST_F(ShopPanelTest, EveryItemHasANamedCellOnItsPage) {
    Start("cells", R"(\"Meadow\")", 0);
    for (const auto& skin : shop->Config().Skins)
        EXPECT_NE(Cell(skin.Name), nullptr) << skin.Name;
    for (const auto& hat : shop->Config().Hats)
        EXPECT_NE(Cell(hat.Name), nullptr) << hat.Name;
    EXPECT_TRUE(ShownOwned("Meadow"));
    EXPECT_TRUE(Cell("Meadow")->SelectionView->ActiveSelf()) << "worn";
    EXPECT_FALSE(ShownOwned("Tiger"));
    // The shop opens on its first page, so there is only a way forward.
    EXPECT_FALSE(panel->PrevArrow->ActiveSelf());
    EXPECT_TRUE(panel->NextArrow->ActiveSelf());
}

// Checks that the purchase is complete, in memory and on disk, before its animation has begun, and
// that the cell changes only when the animation ends.
TEST_F(ShopPanelTest, FiveLockedCellsBlinkThreeTimesThenTheWinnerShowsOwned) {
    Start("draw", R"(\"Meadow\",\"Tiger\",\"Ocean\",\"Candy\")", 1000);
    // Read before the purchase, since the price depends on the number of purchases made.
    const int price = shop->GetSkinsPrice();
    panel->PurchaseRandomItem();
    UISwipeGalleryPage* page = panel->CurrentPage();
    ASSERT_TRUE(page->IsBusy());
    // The selected skin reveals the winner while the cells still hide it.
    const std::string won = TinyPlayerData::SelectedSkinName();
    ASSERT_NE(won, "Meadow") << "the winner is worn at once";
    EXPECT_EQ(TinyPlayerData::Coins(), 1000 - price);
    // On disk already: the draw is only its picture.
    const auto saved = nlohmann::json::parse(std::ifstream(PlayerStore::Get().Path()));
    EXPECT_EQ(saved[TinyPlayerData::COINS_KEY], 1000 - price);
    EXPECT_NE(saved[TinyPlayerData::PURCHASES_JSON_KEY].get<std::string>().find(won),
              std::string::npos);
    EXPECT_EQ(saved[TinyPlayerData::SELECTED_SKIN_KEY], won);

    EXPECT_FALSE(ShownOwned(won)) << "still drawing";
    Frames(50);  // 0.83 s: the third blink is still waiting out its 0.3 s
    EXPECT_TRUE(page->IsBusy());
    // Three blinks of 0.3 s end at 0.9 s; 58 frames are about 0.97 s.
    Frames(8);  // past 0.9 s
    EXPECT_FALSE(page->IsBusy());
    EXPECT_TRUE(ShownOwned(won));
    EXPECT_TRUE(Cell(won)->SelectionView->ActiveSelf());
    EXPECT_FALSE(Cell("Meadow")->SelectionView->ActiveSelf());
}

// Closing must end the draw at once: a page left busy could not take the next unlock, and the
// first winner's cell would still look locked.
TEST_F(ShopPanelTest, ClosingDuringTheDrawShowsTheWinnerAndLeavesThePageUsable) {
    Start("close", R"(\"Meadow\")", 10000);
    panel->PurchaseRandomItem();
    const std::string first = TinyPlayerData::SelectedSkinName();
    UISwipeGalleryPage* page = panel->CurrentPage();
    ASSERT_TRUE(page->IsBusy());
    // About 0.05 s, well inside the first blink.
    Frames(3);
    panel->OnUIAction("G_Close");
    EXPECT_FALSE(panel->IsShown());
    EXPECT_FALSE(page->IsBusy());
    menuButton->G_OpenShop();
    EXPECT_TRUE(ShownOwned(first));
    panel->PurchaseRandomItem();
    // Works as a check because a skin already owned cannot be drawn: a new name means a new
    // purchase. The starting coins cover both prices.
    EXPECT_NE(TinyPlayerData::SelectedSkinName(), first) << "a second unlock goes through";
    EXPECT_TRUE(page->IsBusy());
}

// Takes the two refusals in turn: 10 coins are too few, then 100000 coins meet a page with nothing
// left to sell.
TEST_F(ShopPanelTest, RefusedUnlocksTakeNothingAndSaySo) {
    Start("refuse", R"(\"Meadow\")", 10);
    // The whole store as text, so a change to any key would show, not just to the coins.
    const std::string before = PlayerStore::Get().ToJson();
    panel->PurchaseRandomItem();
    EXPECT_EQ(Message(), UIShopPanel::TOO_FEW_COINS_TEXT);
    EXPECT_EQ(PlayerStore::Get().ToJson(), before);
    EXPECT_FALSE(panel->CurrentPage()->IsBusy());

    // Everything on the hats page owned: nothing to draw, whatever the coins.
    TinyPlayerData::SetCoins(100000);
    // Handed out directly through the controller, which leaves the purchase counter alone; the
    // last check relies on it still being 0.
    for (const auto& hat : shop->Config().Hats)
        shop->Purchase(&hat, false);
    panel->G_DoCurrentPageForward();
    // Gives the page change half a second to finish, so that the panel's current kind is the hats.
    Frames(30);
    ASSERT_EQ(panel->CurrentKind(), ShopItemType::Hats);
    const int coins = TinyPlayerData::Coins();
    panel->PurchaseRandomItem();
    EXPECT_EQ(Message(), UIShopPanel::ALL_UNLOCKED_TEXT);
    EXPECT_EQ(TinyPlayerData::Coins(), coins);
    EXPECT_EQ(TinyPlayerData::HatsPurchaseCounter(), 0);
}

// Walks one save through a locked skin, an owned one, a second tap on it, and a hat put on and
// taken off. Skins and hats differ: a skin can only be replaced, a hat can leave an empty name.
TEST_F(ShopPanelTest, TappingWearsOwnedItemsAndAWornHatComesOff) {
    Start("wear", R"(\"Meadow\",\"Tiger\",\"Cap\")", 0);
    Cell("Ocean")->G_Pick();
    EXPECT_EQ(TinyPlayerData::SelectedSkinName(), "Meadow") << "a locked item is not worn";
    Cell("Tiger")->G_Pick();
    EXPECT_EQ(TinyPlayerData::SelectedSkinName(), "Tiger");
    Cell("Tiger")->G_Pick();
    EXPECT_EQ(TinyPlayerData::SelectedSkinName(), "Tiger") << "a worn skin stays on";
    EXPECT_TRUE(Cell("Tiger")->SelectionView->ActiveSelf());
    EXPECT_FALSE(Cell("Meadow")->SelectionView->ActiveSelf()) << "every cell follows";
    Cell("Cap")->G_Pick();
    EXPECT_EQ(TinyPlayerData::SelectedHatName(), "Cap");
    Cell("Cap")->G_Pick();
    EXPECT_EQ(TinyPlayerData::SelectedHatName(), "");
    EXPECT_FALSE(Cell("Cap")->SelectionView->ActiveSelf());
}

// Sets up two moments that differ in what is affordable: coins equal to the skin price, which
// turns the mark on, then coins that reach the hat price but not the raised skin price.
TEST_F(ShopPanelTest, TheMenuMarkUsesTheSkinPriceEvenWhenOnlyHatsAreLeft) {
    Start("mark", R"(\"Meadow\")", 0);
    EXPECT_FALSE(menuButton->Notification->ActiveSelf());
    TinyPlayerData::SetCoins(shop->GetSkinsPrice());
    // Adds nothing to the amount just set; it is there so that the button takes a new look at the
    // coins.
    TinyPlayerData::AddCoins(0);
    EXPECT_TRUE(menuButton->Notification->ActiveSelf()) << "the coins reach the skin price";
    for (const auto& skin : shop->Config().Skins)
        shop->Purchase(&skin, false);
    TinyPlayerData::SetSkinsPurchaseCounter(40);  // the skin price is now the maximum
    TinyPlayerData::SetCoins(shop->GetHatsPrice());
    TinyPlayerData::AddCoins(0);
    EXPECT_FALSE(menuButton->Notification->ActiveSelf())
        << "hats are affordable, but the mark follows the skin price";
}

// Follows the reward from button to balance: unchanged right after the press, then higher by the
// configured amount exactly once.
TEST_F(ShopPanelTest, TheVideoButtonPaysItsCoinsOnceTheVideoIsWatched) {
    Start("video", R"(\"Meadow\")", 100);
    // A couple of frames for the button to notice that a video is there.
    Frames(2);
    ASSERT_TRUE(panel->GetMoreCoinsButton->Interactable()) << "a video is ready";
    EXPECT_EQ(panel->RewardedAmount->Text(), "+" + std::to_string(shop->Config().VideoCoinsAmount));
    panel->OnUIAction("G_GetMoreCoins");
    EXPECT_EQ(TinyPlayerData::Coins(), 100) << "nothing before the video ends";
    // Two and a half seconds, enough for the video to play out and pay.
    Frames(150);
    EXPECT_EQ(TinyPlayerData::Coins(), 100 + shop->Config().VideoCoinsAmount);
}

}  // namespace
