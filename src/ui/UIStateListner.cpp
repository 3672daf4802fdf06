#include "ui/UIStateListner.h"

#include "framework/ServicesHub.h"
#include "framework/states/GameStates.h"
#include "ui/ScreenService.h"

namespace game {

void UIStateListner::OnEnable() {
    _mainMenuToken = MainMenuState::OnEnterState.Subscribe([this] { OnMainMenu_Handler(); });
    _gameplayToken = GameplayState::OnStateEnter.Subscribe([this] { OnGameplay_Handler(); });
    _lostToken = ResultState::OnPlayerLost.Subscribe([this] { OnPlayerLost_Handler(); });
    _winToken = ResultState::OnPlayerWin.Subscribe([this] { OnPlayerWin_Handler(); });
}

void UIStateListner::OnDisable() {
    MainMenuState::OnEnterState.Unsubscribe(&_mainMenuToken);
    GameplayState::OnStateEnter.Unsubscribe(&_gameplayToken);
    ResultState::OnPlayerLost.Unsubscribe(&_lostToken);
    ResultState::OnPlayerWin.Unsubscribe(&_winToken);
}

ScreenService* UIStateListner::Screens() {
    return ServicesHub::Container ? &ServicesHub::Container->Resolve<ScreenService>() : nullptr;
}

void UIStateListner::OnMainMenu_Handler() {
    if (ScreenService* screens = Screens())
        screens->ShowPanelByType(UIPanelType::MAIN_MENU_PANEL, true);
}

void UIStateListner::OnGameplay_Handler() {
    if (ScreenService* screens = Screens())
        screens->ShowPanelByType(UIPanelType::GAMEPLAY_PANEL, true);
}

void UIStateListner::OnPlayerLost_Handler() {
    if (ScreenService* screens = Screens()) {
        screens->HideCurrentPanel();
        screens->ShowPanelByType(UIPanelType::LEVEL_FAILED_PANEL, true);
    }
}

void UIStateListner::OnPlayerWin_Handler() {
    if (ScreenService* screens = Screens()) {
        screens->HideCurrentPanel();
        screens->ShowPanelByType(UIPanelType::LEVEL_COMPLETE_PANEL, true);
    }
}

}  // namespace game
