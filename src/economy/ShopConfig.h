#pragma once
// The shop's catalogue and prices ("Configs/ShopConfig"). The default skin and the gift
// skins are named, and must be entries of Skins: the catalogue is Hats and Skins only.
#include <string>
#include <vector>

#include "economy/ShopItemConfig.h"
#include "platform/core/Reflect.h"

namespace game {

struct ShopConfig {
    std::string DefaultSkin;  // owned and worn from the first start
    std::vector<ShopSkinItemConfig> Skins;
    std::vector<ShopHatItemConfig> Hats;  // also the order of the levels' hat offers
    std::vector<std::string> SkinsGifts;  // in gift order
    std::vector<int> UnlockRandomPrices;  // n-th skin unlock (index: skins counter)
    std::vector<int> UnlockHatsPrices;    // n-th hat unlock (index: hats counter)
    int MaxUnlockRandomPrice = 4500;      // once a counter has run past its table
    int VideoCoinsAmount = 500;           // the shop's rewarded video
    int GiftCompleteLevelsTarget = 5;     // won levels for a gift

    void Reflect(platform::FieldVisitor& v) {
        v("DefaultSkin", DefaultSkin);
        v("Skins", Skins);
        v("Hats", Hats);
        v("SkinsGifts", SkinsGifts);
        v("UnlockRandomPrices", UnlockRandomPrices);
        v("UnlockHatsPrices", UnlockHatsPrices);
        v("MaxUnlockRandomPrice", MaxUnlockRandomPrice);
        v("VideoCoinsAmount", VideoCoinsAmount);
        v("GiftCompleteLevelsTarget", GiftCompleteLevelsTarget);
    }
};

}  // namespace game
