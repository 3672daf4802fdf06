#pragma once
#include <string>
#include <vector>

#include "framework/configs/AssetReference.h"

namespace game {

// Visual effect templates by key.
struct EffectsConfig {
    struct Effect {
        AssetReference effect;  // prefab of the effect
        std::string key;
        void Reflect(platform::FieldVisitor& v) {
            v("effect", effect);
            v("key", key);
        }
    };
    std::vector<Effect> VFXs;
    std::string name = "EffectsConfig";

    // The first record with the key, else null.
    const Effect* Item(const std::string& key) const {
        for (const auto& e : VFXs) {
            if (e.key == key)
                return &e;
        }
        return nullptr;
    }
    void Reflect(platform::FieldVisitor& v) { v("VFXs", VFXs); }
};

}  // namespace game
