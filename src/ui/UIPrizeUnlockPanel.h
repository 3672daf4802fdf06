#pragma once
// The gift prize, opened by the level-complete panel once the gift progress is complete:
// take the gift skin by watching a rewarded video, or skip it (the skip button appears after
// the level-complete panel's skip delay, in real time). Either way the next level loads.
// Lives inside the level-complete panel; not a panel of its own.
#include <string_view>

#include "platform/core/Component.h"
#include "platform/ui/IUIActionReceiver.h"

namespace platform {
class Node;
class UIButton;
class UIImage;
}  // namespace platform

namespace game {

class UICompleteLevelPanel;

class UIPrizeUnlockPanel : public platform::ComponentT<UIPrizeUnlockPanel>,
                           public platform::IUIActionReceiver {
public:
    static constexpr const char* kTypeName = "UIPrizeUnlockPanel";
    static constexpr const char* PLACEMENT = "take_prize";

    platform::Node* SkipButton = nullptr;
    platform::Node* Root = nullptr;
    platform::UIButton* GetRewardButton = nullptr;
    platform::UIImage* GiftIcon = nullptr;

    UIPrizeUnlockPanel() = default;
    UIPrizeUnlockPanel(const UIPrizeUnlockPanel& other)
        : ComponentT(other),
          SkipButton(other.SkipButton),
          Root(other.Root),
          GetRewardButton(other.GetRewardButton),
          GiftIcon(other.GiftIcon) {}

    void Show(UICompleteLevelPanel& parentPanel);
    void Hide();
    bool IsShown() const;
    void EnableSkip();
    void G_Skip();
    void G_TakeGift();

    void Update() override;
    void OnDisable() override;
    bool OnUIAction(std::string_view action) override;
    void Reflect(platform::FieldVisitor& v) override;

private:
    void StartNextLevel();

    UICompleteLevelPanel* _parentPanel = nullptr;
    bool _videoRequested = false;
    bool _done = false;
};

}  // namespace game
