/*
 * Works out whether the shop's mark is due, and does so again when the button is enabled, when the
 * coins change and when the shop it opened closes.
 */
#include "ui/UIShopButton.h"

#include "economy/ShopController.h"
#include "economy/TinyPlayerData.h"
#include "platform/core/Node.h"
#include "ui/UIShopPanel.h"

namespace game {

bool UIShopButton::ShouldEnableExclamationMark() {
    ShopController* shop = ShopController::Instance;
    // A balance equal to the price is enough; below it the ownership checks are not made.
    if (!shop || !shop->IsAvailable() || TinyPlayerData::Coins() < shop->GetSkinsPrice())
        return false;
    return !(shop->IsAllItemsPurchased(ShopItemType::Hats) &&
             shop->IsAllItemsPurchased(ShopItemType::Skin));
}

void UIShopButton::RefreshNotification() {
    if (Notification)
        Notification->SetActive(ShouldEnableExclamationMark());
}

void UIShopButton::G_OpenShop() {
    UIShopPanel* panel = UIShopPanel::Instance;
    ShopController* shop = ShopController::Instance;
    if (!panel || !shop || !shop->IsAvailable())
        return;
    panel->Show();
    // Items may be unlocked while the shop is open, so the mark is worked out again on closing.
    panel->SetOnHideCallback([this] { RefreshNotification(); });
}

void UIShopButton::OnEnable() {
    // A zero token means no subscription, so enabling twice does not add a second handler.
    if (_currencyToken == 0)
        _currencyToken =
            TinyPlayerData::OnCurrencyChanged.Subscribe([this](int) { RefreshNotification(); });
    RefreshNotification();
}

void UIShopButton::OnDisable() {
    TinyPlayerData::OnCurrencyChanged.Unsubscribe(&_currencyToken);
}

bool UIShopButton::OnUIAction(std::string_view action) {
    if (action != "G_OpenShop")
        return false;
    G_OpenShop();
    return true;
}

}  // namespace game
