#include "ui/UIGameComponents.h"

#include "platform/assets/ComponentRegistry.h"
#include "ui/SnakeLevelPlaneController.h"
#include "ui/UIFailedLevelPanel.h"
#include "ui/UIGamePlayPanel.h"
#include "ui/UILevelPrrogressBarView.h"
#include "ui/UIMainMenuPanel.h"
#include "ui/UIProgressBarItem.h"
#include "ui/UIProgressWidth.h"
#include "ui/UIStateListner.h"
#include "ui/UITutorialFinger.h"
#include "ui/UIVibroButton.h"

namespace game {

void RegisterUIGameComponents(platform::ComponentRegistry& registry) {
    registry.Register<UIStateListner>();
    registry.Register<UIMainMenuPanel>();
    registry.Register<UIGamePlayPanel>();
    registry.Register<UIFailedLevelPanel>();
    registry.Register<UILevelPrrogressBarView>();
    registry.Register<UIProgressBarItem>();
    registry.Register<UIProgressWidth>();
    registry.Register<UIVibroButton>();
    registry.Register<UITutorialFinger>();
    registry.Register<SnakeLevelPlaneController>();
}

}  // namespace game
