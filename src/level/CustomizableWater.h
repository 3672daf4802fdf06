#pragma once
// A water surface: takes the style's water material (a style without one keeps the water's
// own).
#include "level/CustomizableElement.h"

namespace game {

class CustomizableWater : public platform::ComponentT<CustomizableWater, CustomizableElement> {
public:
    static constexpr const char* kTypeName = "CustomizableWater";
    void SetStyle(const StyleConfig& config) override;
};

}  // namespace game
