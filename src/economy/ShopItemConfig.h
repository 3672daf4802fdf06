#pragma once
// One item of the shop's catalogue. Its identity is its name, unique across skins and hats:
// the owned-items record and the worn-item keys store names. A skin is a body and a head
// material; a hat is a model template mounted on the head. Every item has an icon, a picture
// rendered from the real model (tools/coilicons).
#include <string>

#include "economy/ShopItemType.h"
#include "framework/configs/AssetReference.h"
#include "platform/core/Reflect.h"

namespace game {

struct ShopItemConfig {
    std::string Name;
    int Price = 0;  // authored, not used: unlock prices come from the shop's tables
    AssetReference Icon;
    bool IsRewardVideoPrice = false;  // authored, not used

    virtual ~ShopItemConfig() = default;
    virtual ShopItemType Type() const = 0;

protected:
    void ReflectItem(platform::FieldVisitor& v) {
        v("Name", Name);
        v("Price", Price);
        v("Icon", Icon);
        v("IsRewardVideoPrice", IsRewardVideoPrice);
    }
};

struct ShopSkinItemConfig : ShopItemConfig {
    AssetReference SnakeMaterial;  // the body
    AssetReference HeadMaterial;

    ShopItemType Type() const override { return ShopItemType::Skin; }
    void Reflect(platform::FieldVisitor& v) {
        ReflectItem(v);
        v("SnakeMaterial", SnakeMaterial);
        v("HeadMaterial", HeadMaterial);
    }
};

struct ShopHatItemConfig : ShopItemConfig {
    AssetReference Model;  // a prefab mounted on the head's mount point

    ShopItemType Type() const override { return ShopItemType::Hats; }
    void Reflect(platform::FieldVisitor& v) {
        ReflectItem(v);
        v("Model", Model);
    }
};

}  // namespace game
