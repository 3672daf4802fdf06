/*
 * Holds the look of a level as plain data with defaults, and Reflect hands each field to a visitor
 * under its own name. Level parts read it in their SetStyle; CustomizableBackground, for one,
 * takes its picture from here.
 */
#pragma once
// One level style: sky, fog, background, water, road and finish looks. Materials and images
// are asset references, resolved by the renderer when a level is styled.
#include <glm/glm.hpp>
#include <vector>

#include "framework/configs/AssetReference.h"

namespace game {

struct StyleConfig {
    struct FinishMaterial {
        AssetReference InactiveMaterial;
        std::vector<AssetReference> CircleMaterials;
        void Reflect(platform::FieldVisitor& v) {
            v("InactiveMaterial", InactiveMaterial);
            v("CircleMaterials", CircleMaterials);
        }
    };

    AssetReference Icon;
    AssetReference NextIcon;
    AssetReference SkyBox;
    AssetReference BackgroundSprite;
    // Off by default, so a style that only names a BackgroundSprite shows none:
    // CustomizableBackground tests this flag before it looks at the reference.
    bool IsSpriteBackgroundUsed = false;
    AssetReference WaterMaterial;
    AssetReference WaterEffect;
    std::vector<AssetReference> RoadBlockMaterial;
    FinishMaterial FinisBlockhMaterial;
    bool IsFogEnabled = true;
    glm::vec4 FogColor{1.0f};
    float FogStart = 50.0f;
    // With the defaults, fog start and end lie 31 units apart, from 50 to 81.
    float FogEnd = 81.0f;

    void Reflect(platform::FieldVisitor& v) {
        v("Icon", Icon);
        v("NextIcon", NextIcon);
        v("SkyBox", SkyBox);
        v("BackgroundSprite", BackgroundSprite);
        v("IsSpriteBackgroundUsed", IsSpriteBackgroundUsed);
        v("WaterMaterial", WaterMaterial);
        v("WaterEffect", WaterEffect);
        v("RoadBlockMaterial", RoadBlockMaterial);
        v("FinisBlockhMaterial", FinisBlockhMaterial);
        v("IsFogEnabled", IsFogEnabled);
        v("FogColor", FogColor);
        v("FogStart", FogStart);
        v("FogEnd", FogEnd);
    }
};

}  // namespace game
