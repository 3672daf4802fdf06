#pragma once
// The panel after a lost level: one restart button ("G_RestartLevel"), which plays the same
// level again (a loss does not advance the level index). The first press locks the button,
// so a quick second press does not load the level twice.
#include <string_view>

#include "ui/UIPanel.h"

namespace platform {
class UIButton;
}

namespace game {

class UIFailedLevelPanel : public platform::ComponentT<UIFailedLevelPanel, UIPanel> {
public:
    static constexpr const char* kTypeName = "UIFailedLevelPanel";

    platform::UIButton* RestratButton = nullptr;

    UIFailedLevelPanel() = default;
    UIFailedLevelPanel(const UIFailedLevelPanel& other)
        : ComponentT(other), RestratButton(other.RestratButton) {}

    void OnShow() override;
    void G_RestartLevel();

    bool OnUIAction(std::string_view action) override;
    void Reflect(platform::FieldVisitor& v) override;
};

}  // namespace game
