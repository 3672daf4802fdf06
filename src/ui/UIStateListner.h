#pragma once
// Shows the panel of each state: it follows the state machine's class-level events while
// enabled and asks the screen service (resolved afresh for each event) for the panel.
//   main menu entered  → the main menu panel
//   gameplay entered   → the gameplay panel
//   level lost         → current panel hidden, then, after _failedPanelDelay seconds of real
//                        time (the death's beat: its effect and pulse play over a clear
//                        view), the level-failed panel
//   level won          → current panel hidden, then the hat promotion when the snake took the
//                        level's promoted hat, else the level-complete panel (a hat offered
//                        but not taken moves the shop's offer on)
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace game {

class ScreenService;

class UIStateListner : public platform::ComponentT<UIStateListner> {
public:
    static constexpr const char* kTypeName = "UIStateListner";

    float _failedPanelDelay = 0.0f;

    UIStateListner() = default;
    // Subscriptions and the pending panel belong to the live component.
    UIStateListner(const UIStateListner& other)
        : ComponentT(other), _failedPanelDelay(other._failedPanelDelay) {}

    void Reflect(platform::FieldVisitor& v) override { v("_failedPanelDelay", _failedPanelDelay); }

    void OnEnable() override;
    void OnDisable() override;

private:
    // Null while no registry runs (the component outside the game scene).
    static ScreenService* Screens();
    void OnMainMenu_Handler();
    void OnGameplay_Handler();
    void OnPlayerLost_Handler();
    void OnPlayerWin_Handler();
    // A failed panel still waiting for its beat to end is not shown after all.
    void CancelPendingPanel();

    platform::EventToken _mainMenuToken = 0;
    platform::EventToken _gameplayToken = 0;
    platform::EventToken _lostToken = 0;
    platform::EventToken _winToken = 0;
};

}  // namespace game
