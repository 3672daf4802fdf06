#pragma once
// The style progress bar of the main menu: a row of items, one per level of the current style.
#include <vector>

#include "platform/core/Component.h"

namespace game {

class UIProgressBarItem;

class UILevelPrrogressBarView : public platform::ComponentT<UILevelPrrogressBarView> {
public:
    static constexpr const char* kTypeName = "UILevelPrrogressBarView";

    std::vector<UIProgressBarItem*> LevelIndicators;

    // Each item learns its place, in array order, and shows its state.
    void RefreshBar();

    void Reflect(platform::FieldVisitor& v) override;
};

}  // namespace game
