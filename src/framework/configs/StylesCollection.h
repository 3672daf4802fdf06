#pragma once
#include <vector>

#include "framework/configs/AssetReference.h"

namespace game {

// The level styles, shown in turn, each for LevelsToNextStyle won levels.
struct StylesCollection {
    std::vector<AssetReference> Styles;
    int LevelsToNextStyle = 6;
    AssetReference DebugStyle;

    const AssetReference& GetStyleConfig(int index) const {
        return Styles.at(static_cast<std::size_t>(index));
    }
    void Reflect(platform::FieldVisitor& v) {
        v("Styles", Styles);
        v("LevelsToNextStyle", LevelsToNextStyle);
        v("DebugStyle", DebugStyle);
    }
};

}  // namespace game
