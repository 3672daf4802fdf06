#pragma once
// The main menu's shop button: opens the shop, and shows its mark while the coins reach the
// skin unlock price and something is still locked (the skin price stands for both kinds).
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/IUIActionReceiver.h"

namespace platform {
class Node;
}

namespace game {

class UIShopButton : public platform::ComponentT<UIShopButton>, public platform::IUIActionReceiver {
public:
    static constexpr const char* kTypeName = "UIShopButton";

    platform::Node* Notification = nullptr;

    UIShopButton() = default;
    UIShopButton(const UIShopButton& other) : ComponentT(other), Notification(other.Notification) {}

    static bool ShouldEnableExclamationMark();
    void RefreshNotification();
    void G_OpenShop();

    void OnEnable() override;
    void OnDisable() override;
    bool OnUIAction(std::string_view action) override;
    void Reflect(platform::FieldVisitor& v) override { v("Notification", Notification); }

private:
    platform::EventToken _currencyToken = 0;
};

}  // namespace game
