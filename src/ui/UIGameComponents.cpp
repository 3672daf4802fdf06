/*
 * Hands the game's UI component types to the component registry it is given, in a single function
 * with one call per type.
 */
#include "ui/UIGameComponents.h"

#include "platform/assets/ComponentRegistry.h"
#include "ui/MultiplyMiniGame.h"
#include "ui/SnakeLevelPlaneController.h"
#include "ui/UIAudioSwitch.h"
#include "ui/UICoinDataView.h"
#include "ui/UICompleteLevelPanel.h"
#include "ui/UIDevPanel.h"
#include "ui/UIFailedLevelPanel.h"
#include "ui/UIFxController.h"
#include "ui/UIGamePlayPanel.h"
#include "ui/UIGiftProgressView.h"
#include "ui/UIHatsPromoPanel.h"
#include "ui/UIInComeUpgradeView.h"
#include "ui/UILengthUpgradeView.h"
#include "ui/UILevelPrrogressBarView.h"
#include "ui/UIMainMenuPanel.h"
#include "ui/UIMultiplierGameSlot.h"
#include "ui/UIPrizeUnlockPanel.h"
#include "ui/UIProgressBarItem.h"
#include "ui/UIProgressWidth.h"
#include "ui/UIShopButton.h"
#include "ui/UIShopItemView.h"
#include "ui/UIShopPanel.h"
#include "ui/UIStateListner.h"
#include "ui/UISwipeGalleryPage.h"
#include "ui/UITutorialFinger.h"
#include "ui/UIVibroButton.h"

namespace game {

// Register is a template instantiated for each type, so the full class definition is needed and a
// forward declaration will not do. A new component therefore takes two edits here, its header
// above and its line below. Each type is listed once. No name is passed in, so a type's name has
// to come from the type itself, as with the kTypeName constant that the panels declare.
void RegisterUIGameComponents(platform::ComponentRegistry& registry) {
    registry.Register<UIStateListner>();
    registry.Register<UIMainMenuPanel>();
    registry.Register<UIGamePlayPanel>();
    registry.Register<UICoinDataView>();
    registry.Register<UIFxController>();
    registry.Register<UIFailedLevelPanel>();
    registry.Register<UICompleteLevelPanel>();
    registry.Register<MultiplyMiniGame>();
    registry.Register<UIMultiplierGameSlot>();
    registry.Register<UILevelPrrogressBarView>();
    registry.Register<UIProgressBarItem>();
    registry.Register<UIProgressWidth>();
    registry.Register<UIVibroButton>();
    // Registered whether or not the developer panel is enabled. The flag is read later, in the
    // panel's Awake, which switches its node off.
    registry.Register<UIDevPanel>();
    registry.Register<UIAudioSwitch>();
    registry.Register<UITutorialFinger>();
    registry.Register<SnakeLevelPlaneController>();
    registry.Register<UILengthUpgradeView>();
    registry.Register<UIInComeUpgradeView>();
    registry.Register<UIShopButton>();
    registry.Register<UIShopPanel>();
    registry.Register<UISwipeGalleryPage>();
    registry.Register<UIShopItemView>();
    registry.Register<UIHatsPromoPanel>();
    registry.Register<UIPrizeUnlockPanel>();
    registry.Register<UIGiftProgressView>();
}

}  // namespace game
