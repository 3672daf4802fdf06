#pragma once
// The vibration switch on the menu and the gameplay HUD: shows the "on" or the "off" look of
// the stored setting; its click ("G_Toggle") flips and saves the setting.
#include "platform/core/Component.h"
#include "platform/ui/IUIActionReceiver.h"

namespace platform {
class Node;
}

namespace game {

class UIVibroButton : public platform::ComponentT<UIVibroButton>,
                      public platform::IUIActionReceiver {
public:
    static constexpr const char* kTypeName = "UIVibroButton";

    platform::Node* OnState = nullptr;
    platform::Node* OffState = nullptr;

    void UpdateView();
    void G_Toggle();

    bool OnUIAction(std::string_view action) override;
    void Reflect(platform::FieldVisitor& v) override;
};

}  // namespace game
