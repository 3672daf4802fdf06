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
        // Instances made when the service starts, before any level, for effects shown often
        // enough in play (eating) that growing their pool then would allocate mid-frame.
        int prewarm = 0;
        void Reflect(platform::FieldVisitor& v) {
            v("effect", effect);
            v("key", key);
            v("prewarm", prewarm);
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
