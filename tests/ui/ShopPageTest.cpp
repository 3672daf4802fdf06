// A shop page lays its items out in grids of nine: every item gets a cell named after it,
// the last grid only partly filled, so no item is left without a place to be seen and worn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/ShopItemConfig.h"
#include "platform/core/Node.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISwipeGallery.h"
#include "testing/ComponentWorld.h"
#include "ui/UIShopItemView.h"
#include "ui/UISwipeGalleryPage.h"

using namespace game;

namespace {

// Builds a bare shop page in a small component world and fills it from the real grid and item
// prefabs. Items makes the configs, PopulateItems turns them into grids and cells, and ActiveSlots
// reads back how many cells of a grid are on. The page's cells refer to configs held in this
// struct, so it has to live as long as they are looked at.
struct PageWorld {
    PageWorld() : world(COILRUN_ASSET_DIR, "shop-page") {
        platform::Node* node = world.scene.CreateNode("Page");
        node->AddComponent<platform::RectTransform>();
        platform::Node* grids = world.scene.CreateNode("Grids", node);
        grids->AddComponent<platform::RectTransform>();
        platform::Node* content = world.scene.CreateNode("Content", grids);
        auto* gallery = grids->AddComponent<platform::UISwipeGallery>();
        gallery->Content = content->AddComponent<platform::RectTransform>();
        page = node->AddComponent<UISwipeGalleryPage>();
        page->SmallGallery = gallery;
        page->GridsContainer = content;
    }
    // The vector gets its full size before any address is taken, since growing it later would move
    // the configs and leave the pointers dangling. A second call does just that to the pointers of
    // the first.
    std::vector<const ShopItemConfig*> Items(int count) {
        skins.assign(static_cast<std::size_t>(count), ShopSkinItemConfig{});
        std::vector<const ShopItemConfig*> items;
        for (int i = 0; i < count; ++i) {
            skins[static_cast<std::size_t>(i)].Name = "Skin" + std::to_string(i);
            items.push_back(&skins[static_cast<std::size_t>(i)]);
        }
        return items;
    }
    // Counts only active children, because a grid may hold slots that are switched off. The index
    // has to be that of an existing grid.
    int ActiveSlots(int grid) const {
        const platform::Node* g = page->GridsContainer->Child(static_cast<std::size_t>(grid));
        int active = 0;
        for (std::size_t i = 0; i < g->ChildCount(); ++i)
            active += g->Child(i)->ActiveSelf() ? 1 : 0;
        return active;
    }

    testing_support::ComponentWorld world;
    UISwipeGalleryPage* page = nullptr;
    std::vector<ShopSkinItemConfig> skins;
};

TEST(ShopPage, ItemsFillGridsOfNineAndTheLastGridKeepsWhatIsLeft) {
    struct Case {
        int items;
        int grids;
        int lastGridSlots;
    };
    // The counts sit around the limits of nine: 9 items still fit one grid, 10 open a second with
    // one cell in it, and 18 fill two without an empty third.
    for (const Case& c :
         {Case{0, 0, 0}, Case{3, 1, 3}, Case{9, 1, 9}, Case{10, 2, 1}, Case{18, 2, 9}}) {
        PageWorld w;
        auto& assets = w.world.assets;
        w.page->PopulateItems(assets.LoadPrefab("Prefabs/UI/Shop/Grid"),
                              assets.LoadPrefab("Prefabs/UI/Shop/SkinItem"), w.Items(c.items));
        w.world.Frame();
        ASSERT_EQ(w.page->GridCount(), c.grids) << c.items << " items";
        // With no items there is no last grid, and the index would be -1.
        if (c.grids > 0) {
            EXPECT_EQ(w.ActiveSlots(c.grids - 1), c.lastGridSlots) << c.items << " items";
        }
        for (int i = 0; i < c.items; ++i) {
            platform::Node* cell =
                w.page->GridsContainer->FindDeep("Item_Skin" + std::to_string(i));
            ASSERT_NE(cell, nullptr) << "item " << i << " of " << c.items;
            // Compares addresses, so the cell must show this very config and not an equal one.
            EXPECT_EQ(cell->GetComponent<UIShopItemView>()->Item(), w.skins.data() + i);
        }
        // Holds for the empty page as well.
        EXPECT_EQ(w.page->ShownGridIndex(), 0);
    }
}

}  // namespace
