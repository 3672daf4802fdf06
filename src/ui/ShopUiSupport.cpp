/*
 * Applies shop items to what the player sees. PlayerSnake finds the controller through the service
 * container, DressPlayer uses it to put on a skin or hat, and ShowIcon loads an item's picture
 * into an image. Each returns without effect when an object it depends on is absent.
 */
#include "ui/ShopUiSupport.h"

#include <exception>

#include "economy/ShopItemConfig.h"
#include "framework/PlayerService.h"
#include "framework/ServicesHub.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/ui/UIImage.h"
#include "snake/control/SnakeOutfit.h"
#include "snake/control/SnakePlayer.h"
#include "snake/control/SnakePlayerController.h"

namespace game {

SnakeControllerBase* ShopUiSupport::PlayerSnake() {
    if (!ServicesHub::Container)
        return nullptr;
    platform::Node* root = ServicesHub::Container->Resolve<PlayerService>().Player();
    SnakePlayer* player = root ? root->GetComponent<SnakePlayer>() : nullptr;
    return player ? player->SnakeController() : nullptr;
}

void ShopUiSupport::DressPlayer(const ShopItemConfig& item, bool worn) {
    SnakeControllerBase* snake = PlayerSnake();
    if (!snake)
        return;
    if (item.Type() == ShopItemType::Skin) {
        // A skin that is no longer worn changes nothing here; only putting one on reaches the
        // snake.
        if (worn)
            SnakeOutfit::WearSkin(*snake, static_cast<const ShopSkinItemConfig&>(item));
        return;
    }
    // Every type other than Skin is cast to a hat, so a new item type needs its own branch above.
    // Null stands for no hat.
    SnakeOutfit::WearHat(*snake, worn ? static_cast<const ShopHatItemConfig*>(&item) : nullptr);
}

void ShopUiSupport::ShowIcon(platform::UIImage* image, const ShopItemConfig& item) {
    platform::MaterialLibrary* library = platform::MaterialLibrary::Current();
    if (!image || !library || item.Icon.path.empty())
        return;
    try {
        image->SetSprite(library->LoadTexture(item.Icon.path).get());
    } catch (const std::exception& e) {
        platform::Log::Warning("shop item \"{}\": icon not shown: {}", item.Name, e.what());
    }
}

}  // namespace game
