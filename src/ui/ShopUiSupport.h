#pragma once
// Small helpers the shop's views share: the player's running snake (to dress it at once) and
// item icons as UI sprites.
#include <string>

namespace platform {
class UIImage;
}

namespace game {

class SnakeControllerBase;
struct ShopItemConfig;

namespace ShopUiSupport {
// The player's run controller, or null (no level, a dead snake, the finish climb).
SnakeControllerBase* PlayerSnake();
// Puts the item's current worn state (skin, hat or no hat) on the player's snake.
void DressPlayer(const ShopItemConfig& item, bool worn);
// The item's icon on `image`; a missing picture is a warning and leaves the image as it is.
void ShowIcon(platform::UIImage* image, const ShopItemConfig& item);
}  // namespace ShopUiSupport

}  // namespace game
