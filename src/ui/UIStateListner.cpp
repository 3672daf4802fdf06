/*
 * Turns game state events into panel changes through the screen service. Each handler first
 * cancels a delayed failed panel, so a state entered during the delay is not covered by it later.
 * The hat offer is passed in through ShopController's static fields, which the win and lost
 * handlers read or reset.
 */
#include "ui/UIStateListner.h"

#include "economy/ShopController.h"
#include "framework/ServicesHub.h"
#include "framework/states/GameStates.h"
#include "platform/core/Scene.h"
#include "platform/core/Tween.h"
#include "ui/ScreenService.h"

namespace game {

void UIStateListner::OnEnable() {
    _mainMenuToken = MainMenuState::OnEnterState.Subscribe([this] { OnMainMenu_Handler(); });
    _gameplayToken = GameplayState::OnStateEnter.Subscribe([this] { OnGameplay_Handler(); });
    _lostToken = ResultState::OnPlayerLost.Subscribe([this] { OnPlayerLost_Handler(); });
    _winToken = ResultState::OnPlayerWin.Subscribe([this] { OnPlayerWin_Handler(); });
}

// Also drops the delayed panel, which would otherwise still appear after the component was
// switched off.
void UIStateListner::OnDisable() {
    MainMenuState::OnEnterState.Unsubscribe(&_mainMenuToken);
    GameplayState::OnStateEnter.Unsubscribe(&_gameplayToken);
    ResultState::OnPlayerLost.Unsubscribe(&_lostToken);
    ResultState::OnPlayerWin.Unsubscribe(&_winToken);
    CancelPendingPanel();
}

void UIStateListner::CancelPendingPanel() {
    // Finds the delayed call by its target, so it works only because OnPlayerLost_Handler tags
    // that call with SetTarget(this).
    if (platform::Scene* scene = GetScene())
        scene->Tweens().KillAll(this);
}

ScreenService* UIStateListner::Screens() {
    return ServicesHub::Container ? &ServicesHub::Container->Resolve<ScreenService>() : nullptr;
}

void UIStateListner::OnMainMenu_Handler() {
    CancelPendingPanel();
    if (ScreenService* screens = Screens())
        screens->ShowPanelByType(UIPanelType::MAIN_MENU_PANEL, true);
}

void UIStateListner::OnGameplay_Handler() {
    CancelPendingPanel();
    if (ScreenService* screens = Screens())
        screens->ShowPanelByType(UIPanelType::GAMEPLAY_PANEL, true);
}

void UIStateListner::OnPlayerLost_Handler() {
    CancelPendingPanel();
    // A hat taken on a lost level is not offered: the next attempt offers it again.
    ShopController::ClearLevelOffer();
    ScreenService* screens = Screens();
    if (!screens)
        return;
    screens->HideCurrentPanel();
    platform::Scene* scene = GetScene();
    // With no scene there is nothing to run the delay, and a zero or negative delay means no wait,
    // so the panel is shown at once.
    if (!scene || _failedPanelDelay <= 0.0f) {
        screens->ShowPanelByType(UIPanelType::LEVEL_FAILED_PANEL, true);
        return;
    }
    scene->Tweens()
        .DelayedCall(_failedPanelDelay,
                     [] {
                         // The service is resolved again when the delay ends, not captured, since
                         // the registry may be gone by then.
                         if (ScreenService* s = Screens())
                             s->ShowPanelByType(UIPanelType::LEVEL_FAILED_PANEL, true);
                     })
        .SetTarget(this)
        .SetUpdate(true);
}

void UIStateListner::OnPlayerWin_Handler() {
    CancelPendingPanel();
    ScreenService* screens = Screens();
    if (!screens)
        return;
    screens->HideCurrentPanel();
    // A hat offered on the level and taken by the snake: the promotion first.
    bool promote = false;
    // With the flag set and PickedHatItem null, the offer was passed up: the shop skips to another
    // hat and the level-complete panel follows. The flag is then cleared so the next win does not
    // count this offer again.
    if (ShopController::IsHaveHatOnLevel) {
        promote = ShopController::PickedHatItem != nullptr;
        if (!promote) {
            if (ShopController* shop = ShopController::Instance)
                shop->SkipActualHatConfig();
        }
        ShopController::IsHaveHatOnLevel = false;
    }
    // PickedHatItem is left set on this path. If no promotion panel exists, the code falls
    // through, clears it and shows level complete, so a win still ends on a panel.
    if (promote && screens->PanelOfType(UIPanelType::HATS_PROMO)) {
        screens->ShowPanelByType(UIPanelType::HATS_PROMO, true);
        return;
    }
    ShopController::PickedHatItem = nullptr;
    screens->ShowPanelByType(UIPanelType::LEVEL_COMPLETE_PANEL, true);
}

}  // namespace game
