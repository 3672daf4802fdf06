/*
 * Applies shop skins and hats to a snake through its controller, loading the assets on demand.
 * WearSelected asks the shop what is worn and passes it to the same two methods that dress a snake
 * item by item. Load failures end here as warnings and do not reach the caller.
 */
#include "snake/control/SnakeOutfit.h"

#include <exception>

#include "economy/ShopController.h"
#include "framework/GameHost.h"
#include "platform/assets/Assets.h"
#include "platform/core/Log.h"
#include "platform/render/MaterialLibrary.h"
#include "snake/body/SnakeView.h"
#include "snake/control/SnakeControllerBase.h"

namespace game {

void SnakeOutfit::WearSkin(SnakeControllerBase& snake, const ShopSkinItemConfig& skin) {
    platform::MaterialLibrary* library = platform::MaterialLibrary::Current();
    if (!library)
        return;
    try {
        // Both materials load before either is applied, so a failing head material cannot leave
        // the snake with a new body and an old head.
        auto body = library->LoadMaterial(skin.SnakeMaterial.path);
        auto head = library->LoadMaterial(skin.HeadMaterial.path);
        snake.SetMaterial(std::move(head), std::move(body));
    } catch (const std::exception& e) {
        platform::Log::Warning("shop skin \"{}\" not worn: {}", skin.Name, e.what());
        return;
    }
    // Reached only after the materials were set, so the counter colour keeps matching the skin
    // shown.
    snake.View().RefreshCounterColor(skin.Name);
}

void SnakeOutfit::WearHat(SnakeControllerBase& snake, const ShopHatItemConfig* hat) {
    if (!hat) {
        snake.RemoveHat();
        return;
    }
    try {
        snake.MountToHead(GameHost::Assets().LoadPrefab(hat->Model.path));
    } catch (const std::exception& e) {
        platform::Log::Warning("shop hat \"{}\" not worn: {}", hat->Name, e.what());
    }
}

void SnakeOutfit::WearSelected(SnakeControllerBase& snake) {
    ShopController* shop = ShopController::Instance;
    if (!shop)
        return;
    if (const ShopHatItemConfig* hat = shop->WornHat())
        WearHat(snake, hat);
    if (const ShopSkinItemConfig* skin = shop->WornSkin())
        WearSkin(snake, *skin);
}

}  // namespace game
