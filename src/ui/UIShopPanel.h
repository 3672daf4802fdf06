#pragma once
// The shop: two pages (skins, hats) in a swiped gallery, arrows between them, one unlock
// button that buys a random locked item of the page shown for the current price, a video
// button that gives free coins, and a close button. Opened over the main menu by the shop
// button; built on its first opening from the shop's catalogue.
//
// With no locked item left on the page, or too few coins, the unlock takes nothing and the
// message line says why.
#include <functional>
#include <string_view>
#include <vector>

#include "economy/ShopItemType.h"
#include "platform/assets/AssetRef.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/IUIActionReceiver.h"

namespace platform {
class Node;
class UIButton;
class UISwipeGallery;
class UIText;
}  // namespace platform

namespace game {

class UISwipeGalleryPage;

class UIShopPanel : public platform::ComponentT<UIShopPanel>, public platform::IUIActionReceiver {
public:
    static constexpr const char* kTypeName = "UIShopPanel";
    static constexpr const char* MORE_COINS_PLACEMENT = "get_morecoins_rv";
    static constexpr const char* TOO_FEW_COINS_TEXT = "金币不足";
    static constexpr const char* ALL_UNLOCKED_TEXT = "已全部解锁";

    static UIShopPanel* Instance;

    platform::Node* Root = nullptr;
    platform::Node* PrevArrow = nullptr;
    platform::Node* NextArrow = nullptr;
    platform::AssetRef<platform::Node> GridTemplate;
    platform::AssetRef<platform::Node> ItemTemplate;
    platform::AssetRef<platform::Node> ItemHatsTemplate;
    platform::UISwipeGallery* SwipeGallery = nullptr;
    std::vector<UISwipeGalleryPage*> Pages;  // 0 skins, 1 hats
    std::vector<platform::UIText*> UnlockPrice;
    platform::UIText* RewardedAmount = nullptr;
    platform::UIButton* UnlockItemButton = nullptr;
    platform::UIButton* GetMoreCoinsButton = nullptr;
    platform::UIText* Message = nullptr;    // why an unlock took nothing
    platform::UIText* PageTitle = nullptr;  // the kind shown

    UIShopPanel() = default;
    UIShopPanel(const UIShopPanel& other);

    void Show();
    void Hide();
    bool IsShown() const;
    void SetOnHideCallback(std::function<void()> callback) {
        _onHideCallback = std::move(callback);
    }

    UISwipeGalleryPage* CurrentPage() const;
    ShopItemType CurrentKind() const;
    int GetCurrentPrice() const;
    void RefreshPurchaseButtonsState();
    void UpdateArrows();
    void PurchaseRandomItem();
    // Tells the coin counter the balance changed (an unlock, the video's coins).
    void CountCoins();
    void G_GetMoreCoins();
    void G_DoCurrentPageForward();
    void G_DoCurrentPage_Bacward();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    bool OnUIAction(std::string_view action) override;
    void Reflect(platform::FieldVisitor& v) override;

private:
    void Populate();
    void OnPageChanged(int index);
    void SetMessage(const char* text);

    bool _isInitialized = false;
    std::function<void()> _onHideCallback;
    platform::EventToken _currencyToken = 0;
    platform::EventToken _pageToken = 0;
};

}  // namespace game
