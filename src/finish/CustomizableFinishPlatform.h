#pragma once
#include "finish/CustomizableFinish.h"

namespace game {

// A platform or ramp of the finish: always the style's inactive finish material.
class CustomizableFinishPlatform
    : public platform::ComponentT<CustomizableFinishPlatform, CustomizableFinish> {
public:
    static constexpr const char* kTypeName = "CustomizableFinishPlatform";

    void SetStyle(const StyleConfig& config) override;
};

}  // namespace game
