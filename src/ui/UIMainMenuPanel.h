#pragma once
// The panel between levels: the level number, the style progress, the start hint, the two
// upgrade offers, the place of the shop button, and the touch area. A press on the touch area
// starts the level. The touch area sits outside the panel's root, so it keeps taking touches
// (the steering finger) while the gameplay panel is shown: the input service listens to it
// from this panel's show until the gameplay panel hides.
//
// The menu decides which state each upgrade offer shows, on show, after every offer's click
// and on every coin change while shown: an affordable offer takes coins, the other offers a
// video; when neither is affordable only one offers a video, the other in turn each time.
#include <string_view>

#include "platform/core/Event.h"
#include "ui/UIPanel.h"

namespace platform {
class Node;
class RectTransform;
class UIImage;
class UIText;
struct PointerEventData;
}  // namespace platform

namespace game {

class InputHandler;
class InputService;
class LevelsMangerService;
class ResourcesService;
class ScreenService;
class UILevelPrrogressBarView;
class UIUpgradeView;
class UIVibroButton;

class UIMainMenuPanel : public platform::ComponentT<UIMainMenuPanel, UIPanel> {
public:
    static constexpr const char* kTypeName = "UIMainMenuPanel";

    platform::UIImage* CurrentStyleIcon = nullptr;
    platform::UIImage* NextStyleIcon = nullptr;
    // Which upgrade offers the rewarded upgrade when neither is affordable.
    int turn = 0;
    UIUpgradeView* LengthUpgradeView = nullptr;
    UIUpgradeView* InComeUpgradeView = nullptr;
    // Where the shop button stands.
    platform::Node* ShopButton = nullptr;
    platform::Node* BottomPanel = nullptr;
    game::InputHandler* InputHandler = nullptr;
    platform::UIText* _levelNumInfo = nullptr;
    UILevelPrrogressBarView* LevelStyleProgress = nullptr;
    platform::RectTransform* FirstLevelTutorialPoint = nullptr;
    platform::RectTransform* OriginalTutorialPoint = nullptr;
    platform::RectTransform* TutorialAnchor = nullptr;
    UIVibroButton* _vibroButton = nullptr;

    UIMainMenuPanel() = default;
    // Authored fields only; resolved services and subscriptions belong to the live panel.
    UIMainMenuPanel(const UIMainMenuPanel& other);

    void OnShow() override;
    void OnHide() override;
    // Enters the gameplay state (only while the menu is shown: it is the menu's action).
    void G_StartLevel();
    void RefreshUpgradesLogic();

    bool OnUIAction(std::string_view action) override;
    void Reflect(platform::FieldVisitor& v) override;
    void OnDestroy() override;

private:
    void Unsubscribe();
    void OnPointerDown_Handler(const platform::PointerEventData& data);
    void RefreshStyleIcons();
    void OnCurrencyChanged_Handler(int coins);

    LevelsMangerService* _levelService = nullptr;
    ResourcesService* _resourcesService = nullptr;
    ScreenService* _screenService = nullptr;
    InputService* _inputService = nullptr;
    platform::EventToken _downToken = 0;
    platform::EventToken _currencyToken = 0;
};

}  // namespace game
