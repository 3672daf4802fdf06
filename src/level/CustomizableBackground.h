#pragma once
// The flat background picture of a level: shown exactly when the style uses one. The engine
// draws the picture behind the scene from the scene's render settings, so showing it means
// setting it there, and hiding it clears it (a previous level's picture must not stay).
#include "level/CustomizableElement.h"

namespace game {

class CustomizableBackground
    : public platform::ComponentT<CustomizableBackground, CustomizableElement> {
public:
    static constexpr const char* kTypeName = "CustomizableBackground";
    void SetStyle(const StyleConfig& config) override;
};

}  // namespace game
