#pragma once
// Dresses a snake in shop items: a skin's body and head materials (and its level plate's
// colour), a hat's model on the head. Bad item data (a material or a model that does not
// load) is logged as a warning naming the item, and the snake keeps what it wore: a cosmetic
// never stops a run.
namespace game {

class SnakeControllerBase;
struct ShopHatItemConfig;
struct ShopSkinItemConfig;

class SnakeOutfit {
public:
    SnakeOutfit() = delete;

    static void WearSkin(SnakeControllerBase& snake, const ShopSkinItemConfig& skin);
    // Null takes the hat off.
    static void WearHat(SnakeControllerBase& snake, const ShopHatItemConfig* hat);
    // The worn skin and hat of the player data (through the shop), on a freshly built snake.
    static void WearSelected(SnakeControllerBase& snake);
};

}  // namespace game
