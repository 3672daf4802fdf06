#pragma once
// The panel between levels: the level number, the style progress, the start hint, the places
// of the upgrade offers and the shop button, and the touch area. A press on the touch area
// starts the level. The touch area sits outside the panel's root, so it keeps taking touches
// (the steering finger) while the gameplay panel is shown: the input service listens to it
// from this panel's show until the gameplay panel hides.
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
class UIVibroButton;

class UIMainMenuPanel : public platform::ComponentT<UIMainMenuPanel, UIPanel> {
public:
    static constexpr const char* kTypeName = "UIMainMenuPanel";

    platform::UIImage* CurrentStyleIcon = nullptr;
    platform::UIImage* NextStyleIcon = nullptr;
    // Which upgrade offers the rewarded upgrade when neither is affordable.
    int turn = 0;
    // Where the upgrade offers and the shop button stand.
    platform::Node* LengthUpgradeView = nullptr;
    platform::Node* InComeUpgradeView = nullptr;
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

    bool OnUIAction(std::string_view action) override;
    void Reflect(platform::FieldVisitor& v) override;
    void OnDestroy() override;

private:
    void OnPointerDown_Handler(const platform::PointerEventData& data);
    void RefreshStyleIcons();

    LevelsMangerService* _levelService = nullptr;
    ResourcesService* _resourcesService = nullptr;
    ScreenService* _screenService = nullptr;
    InputService* _inputService = nullptr;
    platform::EventToken _downToken = 0;
};

}  // namespace game
