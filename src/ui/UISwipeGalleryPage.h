#pragma once
// One page of the shop (skins or hats): its items in grids of nine cells, laid side by side
// in a small gallery the player swipes through. A random unlock's draw is shown here: the
// shop has already committed the winner; the page blinks locked cells of the shown grid one
// after another (ceil(n / 2) blinks, 0.3 s apart) and then shows the winner owned and worn.
// Closing the shop during the draw ends it at once.
#include <functional>
#include <random>
#include <vector>

#include "economy/ShopItemType.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/RoutineScheduler.h"

namespace platform {
class Node;
class RectTransform;
class UISwipeGallery;
}  // namespace platform

namespace game {

class UIShopItemView;
struct ShopItemConfig;

class UISwipeGalleryPage : public platform::ComponentT<UISwipeGalleryPage> {
public:
    static constexpr const char* kTypeName = "UISwipeGalleryPage";
    static constexpr int GRID_SIZE = 9;
    static constexpr float BLINK_INTERVAL = 0.3f;
    static constexpr const char* SLOT_PREFIX = "Slot";

    ShopItemType PageTypeID = ShopItemType::Skin;
    platform::UISwipeGallery* SmallGallery = nullptr;  // over the grids
    platform::Node* GridsContainer = nullptr;          // the small gallery's content
    float GridSpacing = 1100.0f;                       // canvas units between grids

    UISwipeGalleryPage() = default;
    UISwipeGalleryPage(const UISwipeGalleryPage& other);

    // Once: a grid per nine items (the last one partly filled, so every item has a cell),
    // each cell a copy of `itemTemplate` under the grid's "Slot<k>" node.
    void PopulateItems(const platform::Node& gridTemplate, const platform::Node& itemTemplate,
                       const std::vector<const ShopItemConfig*>& items);
    bool IsInitialized() const { return _isInitialized; }
    bool IsBusy() const { return _isBusy; }
    int GridCount() const;
    int ShownGridIndex() const;

    void RefreshItems();
    // The cells of the shown grid whose item is locked.
    std::vector<UIShopItemView*> LockedViewsOnShownGrid() const;
    // Shows the draw won by `winner` among `candidates` (the locked cells before the
    // purchase); onFinished when the winner is shown.
    void PlayDraw(std::vector<UIShopItemView*> candidates, const ShopItemConfig& winner,
                  std::function<void()> onFinished);
    void G_Forward();
    void G_Backward();

    void OnDisable() override;
    void Reflect(platform::FieldVisitor& v) override;

private:
    platform::Node* ShownGrid() const;
    std::vector<UIShopItemView*> ViewsOf(const platform::Node* grid) const;
    UIShopItemView* ViewOf(const ShopItemConfig& item, int* gridIndex) const;
    platform::Routine PickRoutine(std::vector<UIShopItemView*> candidates);
    void FinishDraw();

    bool _isInitialized = false;
    bool _isBusy = false;
    UIShopItemView* _picked = nullptr;
    std::function<void()> _onFinished;
    platform::RoutineHandle _routine{};
    std::mt19937 _blinks{7u};  // which cells blink is only a picture: a fixed seed
};

}  // namespace game
