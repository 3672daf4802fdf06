#pragma once
// A road piece: a style with road materials gives them, as a whole set, to the first renderer
// in its node or below; a style with none leaves the road's own.
#include "level/CustomizableElement.h"

namespace game {

class CustomizableRoad : public platform::ComponentT<CustomizableRoad, CustomizableElement> {
public:
    static constexpr const char* kTypeName = "CustomizableRoad";
    void SetStyle(const StyleConfig& config) override;
};

}  // namespace game
