#pragma once
// One cell of a shop page: an item shown locked, owned, or owned and worn. A click on an
// owned item wears it (a worn hat comes off); every view refreshes when any is picked.
#include <string_view>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/IUIActionReceiver.h"

namespace platform {
class Node;
class UIImage;
}  // namespace platform

namespace game {

class ShopController;
struct ShopItemConfig;

class UIShopItemView : public platform::ComponentT<UIShopItemView>,
                       public platform::IUIActionReceiver {
public:
    static constexpr const char* kTypeName = "UIShopItemView";
    static constexpr const char* CELL_NAME_PREFIX = "Item_";
    static constexpr float BLINK_SECONDS = 0.1f;

    platform::Node* ActiveView = nullptr;     // shown when owned
    platform::Node* SelectionView = nullptr;  // shown when owned and worn
    platform::Node* Lockedview = nullptr;     // shown when not owned
    platform::UIImage* LockIcon = nullptr;
    glm::vec4 HighLight{1.0f, 0.85f, 0.2f, 1.0f};
    glm::vec4 Normal{1.0f};
    platform::UIImage* Icon = nullptr;

    // Any view's item was picked (worn or taken off).
    static platform::Event<const ShopItemConfig&> OnPicked;

    UIShopItemView() = default;
    UIShopItemView(const UIShopItemView& other);

    // Shows `config` and names the cell after it ("Item_<name>").
    void Init(const ShopItemConfig* config);
    const ShopItemConfig* Item() const { return _config; }
    void RefreshView();
    void G_Pick();
    void BlinkLockIcon();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    bool OnUIAction(std::string_view action) override;
    void Reflect(platform::FieldVisitor& v) override;

private:
    ShopController* _shopController = nullptr;
    const ShopItemConfig* _config = nullptr;
    platform::EventToken _pickedToken = 0;
};

}  // namespace game
