#pragma once
// The gift block of the level-complete panel: the next gift skin's icon filling up with the
// won levels counted towards it, and the progress in percent. Each showing counts this win
// (one level more) and animates from the progress before it to the progress after it over
// one second. Hidden, and counting nothing, once every gift is owned.
#include "platform/core/Component.h"

namespace platform {
class Node;
class UIImage;
class UIText;
}  // namespace platform

namespace game {

class UIGiftProgressView : public platform::ComponentT<UIGiftProgressView> {
public:
    static constexpr const char* kTypeName = "UIGiftProgressView";
    static constexpr float FILL_SECONDS = 1.0f;

    platform::Node* Block = nullptr;        // shown while a gift is left
    platform::UIImage* GiftIcon = nullptr;  // filled by the progress
    platform::UIText* GiftPercents = nullptr;

    UIGiftProgressView() = default;
    UIGiftProgressView(const UIGiftProgressView& other)
        : ComponentT(other),
          Block(other.Block),
          GiftIcon(other.GiftIcon),
          GiftPercents(other.GiftPercents) {}

    // Counts the win towards the gift and shows it (see above).
    void RefreshPrizeInfo();
    void Hide();

    void OnDisable() override;
    void Reflect(platform::FieldVisitor& v) override;

private:
    void ShowProgress(float value);
    float _shown = 0.0f;
};

}  // namespace game
