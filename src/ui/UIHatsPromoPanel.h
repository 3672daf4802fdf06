#pragma once
// After a won level on which the snake ran into a promoted hat: keep the hat by watching a
// rewarded video, or decline (the decline button appears after the ads configuration's
// delay). Either way the level-complete panel follows, so the level's reward is still paid.
#include <string_view>

#include "platform/core/TweenHandle.h"
#include "ui/UIPanel.h"

namespace platform {
class Node;
class UIButton;
class UIImage;
class UIText;
}  // namespace platform

namespace game {

class UIHatsPromoPanel : public platform::ComponentT<UIHatsPromoPanel, UIPanel> {
public:
    static constexpr const char* kTypeName = "UIHatsPromoPanel";
    static constexpr const char* PLACEMENT = "hats_preview_panel";

    platform::UIButton* RewardedButton = nullptr;
    platform::UIImage* HatRenderIcon = nullptr;
    platform::Node* NoThanksButton = nullptr;

    UIHatsPromoPanel() = default;
    UIHatsPromoPanel(const UIHatsPromoPanel& other)
        : ComponentT(other),
          RewardedButton(other.RewardedButton),
          HatRenderIcon(other.HatRenderIcon),
          NoThanksButton(other.NoThanksButton) {}

    void OnShow() override;
    void OnHide() override;
    void ShowNoThanks();
    void G_NoThanks();
    void G_GetHat();

    void Update() override;
    void OnDestroy() override;
    bool OnUIAction(std::string_view action) override;
    void Reflect(platform::FieldVisitor& v) override;

private:
    void ShowLevelComplete();

    platform::TweenHandle _noThanksCall;
    bool _videoRequested = false;
};

}  // namespace game
